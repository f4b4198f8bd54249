/*
 * Tests scanJsonShape, which walks raw JSON bytes once and reports nesting depth, value count,
 * keys repeated within an object near the top together with their pointer paths, and whether a
 * depth, value or per-object key limit was passed. The shape rows use generous limits so that none
 * trip, and the limit rows use small ones. Malformed input must still give an answer.
 */
#include "JsonShape.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>

// The one pass over a JSON text that tells how deep it nests, how many
// values it holds and which keys an object near the top repeats, without
// building it.
class TestJsonShape : public QObject {
    Q_OBJECT

private slots:
    void shape_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("depth");
        QTest::addColumn<qint64>("values");
        QTest::addColumn<QStringList>("repeats"); // "path|key|count"

        using S = QStringList;
        // A lone scalar has depth 0 and counts as one value.
        QTest::newRow("one number") << QByteArray("42") << 0 << qint64(1) << S{};
        // The object itself counts as a value, so four members give 5.
        QTest::newRow("flat object")
            << QByteArray(R"({"a":1,"b":"x","c":true,"d":null})") << 1 << qint64(5) << S{};
        // Depth counts object, array, object, array and array, which is 5. The nine values are the
        // three objects, the three arrays and the three numbers.
        QTest::newRow("nested") << QByteArray(R"({"m":[{"fs":30},{"fs":[1,[2]]}]})") << 5
                                << qint64(9) << S{};
        // Brackets, braces, quotes and commas inside a text are text.
        QTest::newRow("structure inside texts")
            << QByteArray("{\"a\":\"[[{{,:\\\"}}]]\",\"b\\\"[\":\"\\\\\"}") << 1 << qint64(3)
            << S{};
        QTest::newRow("white space everywhere")
            << QByteArray(" {\n\t\"a\" : [ 1 , 2 ] ,\r\n \"b\" : { } } ") << 2 << qint64(5) << S{};
        // A top-level repeat has an empty path, and the count covers every occurrence.
        QTest::newRow("a repeated key, last and first")
            << QByteArray(R"({"fs":1,"Qts":2,"fs":3})") << 1 << qint64(4) << S{"|fs|2"};
        // The path uses pointer steps with array indexes. Repeats are listed in the order their
        // keys first appear.
        QTest::newRow("repeats in designs of a list")
            << QByteArray(R"({"models":[{"a":1},{"a":1,"a":2,"b":0,"b":1,"a":3}]})") << 3
            << qint64(10) << S{"/models/1|a|3", "/models/1|b|2"};
        // Keys are compared after unescaping, so an escaped and a literal spelling count as one
        // key.
        QTest::newRow("a key escaped is the same key")
            << QByteArray(R"({"model":{"fs":1,"f\u0073":2,"\u00e9":3,"é":4}})") << 2 << qint64(6)
            << S{"/model|fs|2", "/model|é|2"};
        // Inside a path step "/" is written "~1" and "~" is written "~0", so a key containing a
        // slash stays a single step.
        QTest::newRow("a key with a slash is one step")
            << QByteArray(R"({"a/b~":{"k":1,"k":2}})") << 2 << qint64(4) << S{"/a~1b~0|k|2"};
        // The inner object lies at depth 4, past the key depth of 3 passed below, so its repeat is
        // not reported.
        QTest::newRow("repeats below the key depth are not looked for")
            << QByteArray(R"({"a":{"b":{"c":{"k":1,"k":2}}}})") << 4 << qint64(6) << S{};
        // Repeats are counted per object, never across sibling objects.
        QTest::newRow("the same key in two objects is no repeat")
            << QByteArray(R"([{"k":1},{"k":2}])") << 2 << qint64(5) << S{};
        // Text that is not JSON still ends, with some answer.
        QTest::newRow("cut inside a text") << QByteArray("{\"a\":\"abc") << 1 << qint64(2) << S{};
        QTest::newRow("closing more than was opened")
            << QByteArray("]]]}}1") << 0 << qint64(1) << S{};
        QTest::newRow("a lone backslash at the end")
            << QByteArray("[\"\\") << 1 << qint64(2) << S{};
    }
    void shape()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, depth);
        QFETCH(qint64, values);
        QFETCH(QStringList, repeats);
        // Judging by the rows, the arguments are limits on depth, values and keys per object, then
        // the deepest level searched for repeats.
        const JsonShape shape = scanJsonShape(text, 100, 1000, 100, 3);
        QCOMPARE(shape.depth, depth);
        QCOMPARE(shape.values, values);
        QVERIFY(!shape.tooDeep && !shape.tooMany);
        QStringList got;
        for (const JsonShape::Repeat& r : shape.repeats)
            got << QStringLiteral("%1|%2|%3").arg(r.path, r.key).arg(r.count);
        QCOMPARE(got, repeats);
    }

    // The pass stops as soon as a limit is passed, however much follows.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("tooDeep");
        QTest::addColumn<bool>("tooMany");
        QTest::addColumn<bool>("tooManyKeys");
        // With a depth limit of 4, four brackets pass and five trip. Ten numbers plus their array
        // make 11 values against a limit of 10.
        QTest::newRow("at the depth") << QByteArray("[[[[1]]]]") << false << false << false;
        QTest::newRow("one past the depth") << QByteArray("[[[[[1]]]]]") << true << false << false;
        // Fifty million brackets must end with tooDeep as soon as the fifth opens, not after
        // reading them all.
        QTest::newRow("endless opening") << QByteArray(50'000'000, '[') << true << false << false;
        QTest::newRow("at the values")
            << QByteArray("[1,2,3,4,5,6,7,8,9]") << false << false << false;
        QTest::newRow("one past the values")
            << QByteArray("[1,2,3,4,5,6,7,8,9,10]") << false << true << false;
        QTest::newRow("at the keys")
            << QByteArray(R"({"a":1,"b":2,"c":3})") << false << false << false;
        QTest::newRow("one past the keys")
            << QByteArray(R"({"a":1,"b":2,"c":3,"d":4})") << false << false << true;
        QTest::newRow("keys of two objects are their own")
            << QByteArray(R"([{"a":1,"b":1,"c":1},{"a":1,"b":1,"c":1}])") << false << false
            << false;
        // Five million keys must trip tooManyKeys at the fourth key of the one object.
        QTest::newRow("millions of keys")
            << "{" + QByteArray("\"k\":1,").repeated(5'000'000) + "\"k\":1}" << false << false
            << true;
    }
    void limits()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, tooDeep);
        QFETCH(bool, tooMany);
        QFETCH(bool, tooManyKeys);
        const JsonShape shape = scanJsonShape(text, 4, 10, 3, 3);
        QCOMPARE(shape.tooDeep, tooDeep);
        QCOMPARE(shape.tooMany, tooMany);
        QCOMPARE(shape.tooManyKeys, tooManyKeys);
        // Stopping at the first limit passed keeps depth and values at most one past their limits
        // of 4 and 10.
        QVERIFY(shape.depth <= 5);
        QVERIFY(shape.values <= 11);
    }
};

CORVANE_CORE_TEST_MAIN(TestJsonShape)
#include "tst_jsonshape.moc"
