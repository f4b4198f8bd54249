#pragma once

// Creates the application, applies the theme and runs the main window.
int qMain(int argc, char** argv);
