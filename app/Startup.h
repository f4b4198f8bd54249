#pragma once

class QApplication;

// Names, version, style, theme and font of the application, in the order the
// settings store and the pages rely on; a write past the file-size limit
// fails instead of ending the process. Call once, right after the
// application object exists and before anything opens the settings.
void setupApplication(QApplication& app);

// Creates the application, sets it up, shows the main window and runs the
// event loop; returns the loop's exit code.
int qMain(int argc, char** argv);
