#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a JSON text holds, found by one pass over its bytes without building
// it: how deep its values nest, how many there are, and which keys an object
// near the top names more than once. Building a document takes many times
// the text's size and time; this pass takes neither, so a reader can refuse
// a text far larger in shape than it needs before it builds it.
//
// The pass does not check the text: on text that is not JSON it still ends,
// in one pass, with some answer, and the parser that follows says what is
// wrong.
struct JsonShape {
    // A key given more than once in one object. path names the object as a
    // JSON pointer ("" the root, "/models/3" the fourth element of the
    // root's "models"); count is how often the key stands in it.
    struct Repeat {
        QString path;
        QString key;
        int count = 0;
    };

    // The deepest nesting of arrays and objects reached: 1 for a text that is
    // one object of plain values.
    int depth = 0;
    // Every value counted, containers included; keys are not values.
    qint64 values = 0;
    // Set when the pass stopped at a limit, which depth or values then passes.
    bool tooDeep = false;
    bool tooMany = false;
    bool tooManyKeys = false; // in one object

    QList<Repeat> repeats;
};

// Scans bytes, stopping as soon as the nesting passes maxDepth, the values
// pass maxValues or the keys of one object maxKeys. Repeated keys are looked
// for in objects nested at most keyDepth deep.
JsonShape scanJsonShape(const QByteArray& bytes, int maxDepth, qint64 maxValues, int maxKeys,
                        int keyDepth);
