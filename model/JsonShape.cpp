/*
 * Walks the bytes once with a stack of one frame per open array or object, counting each value as
 * it starts, without checking the grammar. A string met where an object awaits a key is taken as
 * that key, not a value. Frames within keyDepth of the root record their keys, and a frame's
 * repeats are appended when its closing bracket pops it. Passing any limit returns the partial
 * shape at once.
 */
#include "JsonShape.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace {

// The state of one open array or object; path and the key tables are filled only when tracked.
struct Frame {
    bool object = false;
    bool tracked = false;   // keys are looked at
    bool expectKey = false; // the next string in an object is a key
    qsizetype elements = 0; // of an array, started so far
    int keys = 0;           // of an object, met so far
    QString path;
    QString key;       // the last key of an object
    QStringList order; // keys in the order they first stand
    QHash<QString, int> counts;
};

// Where a bare number or literal stops: any structural byte, a quote or whitespace.
bool endsScalar(char c)
{
    switch (c) {
    case ',':
    case ':':
    case ']':
    case '}':
    case '[':
    case '{':
    case '"':
    case ' ':
    case '\t':
    case '\n':
    case '\r':
        return true;
    default:
        return false;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text of a string's content as the parser reads it; a broken escape is
// taken as it stands, since the parser refuses the text anyway.
QString decoded(const char* s, qsizetype n)
{
    QString out;
    qsizetype run = 0;
    for (qsizetype i = 0; i < n;) {
        if (s[i] != '\\') {
            ++i;
            continue;
        }
        // Plain bytes since the last escape go in unchanged; run marks where they start.
        out += QString::fromUtf8(s + run, i - run);
        // A backslash at the very end has no partner and reads as itself.
        const char e = i + 1 < n ? s[i + 1] : '\\';
        i += 2;
        switch (e) {
        case 'b':
            out += QChar(u'\b');
            break;
        case 'f':
            out += QChar(u'\f');
            break;
        case 'n':
            out += QChar(u'\n');
            break;
        case 'r':
            out += QChar(u'\r');
            break;
        case 't':
            out += QChar(u'\t');
            break;
        case 'u': {
            char16_t code = 0;
            int digits = 0;
            for (; digits < 4 && i < n && hexDigit(s[i]) >= 0; ++digits, ++i)
                code = char16_t(code * 16 + hexDigit(s[i]));
            out += QChar(code);
            break;
        }
        default:
            out += QLatin1Char(e);
        }
        run = i;
    }
    if (run < n)
        out += QString::fromUtf8(s + run, n - run);
    return out;
}

// A key as one step of a JSON pointer.
QString pointerStep(QString key)
{
    // Tilde first: escaping the slash first would turn its ~1 into ~01.
    key.replace(QLatin1Char('~'), QStringLiteral("~0"));
    key.replace(QLatin1Char('/'), QStringLiteral("~1"));
    return key;
}

} // namespace

JsonShape scanJsonShape(const QByteArray& bytes, int maxDepth, qint64 maxValues, int maxKeys,
                        int keyDepth)
{
    JsonShape shape;
    std::vector<Frame> stack;
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();

    // A value starts in the innermost container; false once past the limit.
    const auto startValue = [&]() {
        // An array counts its elements here, before a child frame reads that count for its path.
        if (!stack.empty() && !stack.back().object)
            ++stack.back().elements;
        if (++shape.values > maxValues) {
            shape.tooMany = true;
            return false;
        }
        return true;
    };
    const auto close = [&]() {
        if (stack.empty())
            return;
        const Frame& f = stack.back();
        // Repeats go out in the order their keys first stood; an object never closed reports none.
        for (const QString& key : f.order) {
            if (const int count = f.counts.value(key); count > 1)
                shape.repeats.append({f.path, key, count});
        }
        stack.pop_back();
    };

    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        switch (c) {
        case '{':
        case '[': {
            if (!startValue())
                return shape;
            Frame f;
            f.object = c == '{';
            f.expectKey = f.object;
            // With keyDepth 3 the root, its children and grandchildren are tracked: /models/1 is,
            // nothing inside it is.
            f.tracked = int(stack.size()) < keyDepth;
            if (f.tracked && !stack.empty()) {
                const Frame& parent = stack.back();
                f.path = parent.path + QLatin1Char('/') +
                         (parent.object ? pointerStep(parent.key)
                                        : QString::number(parent.elements - 1));
            }
            stack.push_back(std::move(f));
            shape.depth = std::max(shape.depth, int(stack.size()));
            if (shape.depth > maxDepth) {
                shape.tooDeep = true;
                return shape;
            }
            ++i;
            break;
        }
        case '}':
        case ']':
            close();
            ++i;
            break;
        case ',':
            // Only a comma reopens a key in an object; colons are passed over.
            if (!stack.empty() && stack.back().object)
                stack.back().expectKey = true;
            ++i;
            break;
        case '"': {
            qsizetype j = i + 1;
            // A backslash skips the byte after it, so an escaped quote does not end the string; j
            // may step past n.
            while (j < n && p[j] != '"')
                j += p[j] == '\\' ? 2 : 1;
            const qsizetype end = std::min(j, n);
            // A string right after { or a comma in an object is its key; no colon is checked.
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                Frame& f = stack.back();
                f.expectKey = false;
                if (++f.keys > maxKeys) {
                    shape.tooManyKeys = true;
                    return shape;
                }
                if (f.tracked) {
                    f.key = decoded(p + i + 1, end - i - 1);
                    if (++f.counts[f.key] == 1)
                        f.order.append(f.key);
                }
            } else if (!startValue()) {
                return shape;
            }
            i = j + 1;
            break;
        }
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case ':':
            ++i;
            break;
        default:
            // A number, true, false or null, or bytes the parser will refuse.
            if (!startValue())
                return shape;
            // The first byte here never ends a scalar, so i always advances and the pass stays
            // linear.
            while (i < n && !endsScalar(p[i]))
                ++i;
        }
    }
    return shape;
}
