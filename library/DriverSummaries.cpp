#include "DriverSummaries.h"

#include "DriverDatabase.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// Drivers asked for at once: a lookup by row number, quick at any size.
constexpr int pieceRows = 4000;
// How long one piece of a reading between events may take, so the window
// answers meanwhile.
constexpr qint64 pieceMs = 25;

// The first eight characters of text folded as a comparison without case
// folds them, one byte each, in one number that orders as they do: a
// character folded beyond Latin-1 takes the highest byte, so that texts
// this number cannot tell apart compare equal here and are compared whole.
quint64 foldedPrefix(const QString& text)
{
    quint64 key = 0;
    for (int i = 0; i < 8; ++i) {
        quint64 byte = 0;
        if (i < text.size()) {
            const char16_t folded = QChar(text.at(i)).toCaseFolded().unicode();
            byte = folded < 0xFF ? folded : 0xFF;
        }
        key = (key << 8) | byte;
    }
    return key;
}

} // namespace

DriverRecord LibraryRow::record() const
{
    DriverRecord r;
    r.id = id;
    r.make = make;
    r.model = model;
    r.date_measured = date();
    r.measured_by = measuredBy;
    r.fs = fs;
    r.Qts = Qts;
    r.Vas = Vas;
    r.BL = BL;
    r.Re = Re;
    r.field_origins = origins;
    r.user_entered_fields = typed;
    return r;
}

DriverSummaries::DriverSummaries(DriverDatabase* database, QObject* parent)
    : QObject(parent), db(database), pieces(new QTimer(this))
{
    // Not a zero timer: between pieces the event loop may wait for input,
    // as it does when the window is idle, so the window is drawn and
    // answers while a big library is read.
    pieces->setInterval(1);
    connect(pieces, &QTimer::timeout, this, [this] { readPiece(pieceMs); });
}

DriverSummaries::~DriverSummaries() = default;

const QString& DriverSummaries::textOf(const LibraryRow& row, Text column)
{
    switch (column) {
    case Text::Make:
        return row.make;
    case Text::Model:
        return row.model;
    case Text::MeasuredBy:
        break;
    }
    return row.measuredBy;
}

int DriverSummaries::compareText(const QString& a, const QString& b)
{
    // Shared texts (every row of one make) are one string.
    if (a.constData() == b.constData() && a.size() == b.size())
        return 0;
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool DriverSummaries::before(int a, int b) const
{
    // As the library's own order in SQL: date descending (none last), make,
    // then model, as stored; the id last, so the order is total.
    const LibraryRow& x = rows[size_t(a)];
    const LibraryRow& y = rows[size_t(b)];
    if (x.day != y.day)
        return x.day > y.day;
    if (x.make.constData() != y.make.constData()) {
        if (const int c = QString::compare(x.make, y.make); c != 0)
            return c < 0;
    }
    if (const int c = QString::compare(x.model, y.model); c != 0)
        return c < 0;
    return x.id < y.id;
}

void DriverSummaries::clearRows()
{
    emit aboutToReset();
    rows = {};
    slotById.clear();
    order = {};
    makes.clear();
    testers.clear();
    for (bool& known : rankKnown)
        known = false;
    lastId = 0;
    emit wasReset();
}

void DriverSummaries::read()
{
    startReading();
    while (reading)
        readPiece(std::numeric_limits<qint64>::max());
}

void DriverSummaries::startReading()
{
    pieces->stop();
    ++wholeReads;
    // Looked at first, so that a change from now on is one the next look
    // counts.
    if (db)
        db->checkFile();
    seenOutside = db ? db->outsideChanges() : 0;
    clearRows();
    readFailed = false;
    failure.clear();
    reading = true;
    if (!db || !db->isOpen()) {
        endReading(false);
        return;
    }
    // Room for every row at once: grown step by step, the rows would be
    // moved, and held twice, again and again.
    bool counted = false;
    const int expected = db->driverCount(&counted);
    if (counted)
        rows.reserve(size_t(std::max(expected, 0)));
    readPiece(pieceMs);
}

void DriverSummaries::readPiece(qint64 budgetMs)
{
    if (!reading)
        return;
    QElapsedTimer clock;
    clock.start();
    const int first = slotCount();
    bool ok = true;
    bool done = false;
    while (!done) {
        int got = 0;
        ok = db->readTableDriversAfter(lastId, pieceRows, [&](const DriverRecord& r) {
            appendRow(r);
            ++got;
        });
        done = !ok || got < pieceRows;
        if (clock.elapsed() >= budgetMs)
            break;
    }
    if (!ok) {
        endReading(false);
        return;
    }
    std::vector<int> fresh(static_cast<size_t>(slotCount() - first));
    for (size_t i = 0; i < fresh.size(); ++i)
        fresh[i] = first + int(i);
    placeInOrder(fresh);
    if (!fresh.empty())
        emit rowsRead(first, int(fresh.size()));
    if (done)
        endReading(true);
    else if (!pieces->isActive())
        pieces->start();
}

void DriverSummaries::endReading(bool ok)
{
    pieces->stop();
    reading = false;
    everRead = true;
    readFailed = !ok;
    if (!ok) {
        // Part of a library would pass for all of it.
        failure = db ? db->lastError() : QString();
        clearRows();
    }
    emit readingEnded();
}

bool DriverSummaries::catchUp()
{
    if (!db)
        return false;
    db->checkFile();
    if (everRead && !readFailed && db->outsideChanges() == seenOutside)
        return false;
    if (reading && db->outsideChanges() == seenOutside)
        return false;
    startReading();
    return true;
}

QString DriverSummaries::shared(QSet<QString>& pool, const QString& text)
{
    // A library holds few makes and testers: one string for each, not one
    // for every row.
    if (text.isEmpty())
        return QString();
    const auto found = pool.constFind(text);
    if (found != pool.constEnd())
        return *found;
    pool.insert(text);
    return text;
}

LibraryRow DriverSummaries::rowOf(const DriverRecord& r)
{
    LibraryRow row;
    row.id = r.id;
    row.day = r.date_measured.isValid() ? r.date_measured.toJulianDay() : 0;
    row.make = shared(makes, r.make);
    row.model = r.model;
    row.measuredBy = shared(testers, r.measured_by);
    row.fs = r.fs;
    row.Qts = r.Qts;
    row.Vas = r.Vas;
    row.BL = r.BL;
    row.Re = r.Re;
    row.origins = r.field_origins;
    row.typed = r.user_entered_fields;
    return row;
}

int DriverSummaries::appendRow(const DriverRecord& r)
{
    const int slot = slotCount();
    rows.push_back(rowOf(r));
    slotById.insert(r.id, slot);
    lastId = std::max(lastId, r.id);
    return slot;
}

void DriverSummaries::placeInOrder(const std::vector<int>& fresh)
{
    if (fresh.empty())
        return;
    for (bool& known : rankKnown)
        known = false;
    std::vector<int> added = fresh;
    const auto less = [this](int a, int b) { return before(a, b); };
    std::sort(added.begin(), added.end(), less);
    if (added.size() < 8) {
        for (int slot : added)
            order.insert(std::upper_bound(order.begin(), order.end(), slot, less), slot);
        return;
    }
    std::vector<int> merged;
    merged.reserve(order.size() + added.size());
    std::merge(order.begin(), order.end(), added.begin(), added.end(), std::back_inserter(merged),
               less);
    order.swap(merged);
}

void DriverSummaries::removeFromOrder(int slot)
{
    const auto at = std::find(order.begin(), order.end(), slot);
    if (at != order.end())
        order.erase(at);
    for (bool& known : rankKnown)
        known = false;
}

void DriverSummaries::noteSaved(int id)
{
    // A first reading under way keeps the program's own saves too.
    if (!db || readFailed || (!everRead && !reading))
        return;
    bool ok = false;
    const DriverRecord r = db->getDriver(id, &ok);
    if (!ok)
        return;
    if (r.id < 0) {
        noteDeleted(id);
        return;
    }
    const int slot = slotOf(id);
    if (slot < 0) {
        // A reading still under way reads it when it gets there.
        if (reading && id > lastId)
            return;
        const int added = appendRow(r);
        placeInOrder({added});
        emit rowAdded(added);
        return;
    }
    removeFromOrder(slot);
    rows[size_t(slot)] = rowOf(r);
    placeInOrder({slot});
    emit rowChanged(slot);
}

void DriverSummaries::noteDeleted(int id)
{
    const int slot = slotOf(id);
    if (slot < 0)
        return;
    emit rowAboutToBeRemoved(slot);
    removeFromOrder(slot);
    rows[size_t(slot)] = LibraryRow();
    slotById.remove(id);
}

void DriverSummaries::noteAdded()
{
    if (!db || !everRead || readFailed || reading)
        return;
    std::vector<int> fresh;
    const int first = slotCount();
    const bool ok = db->readTableDriversAfter(lastId, std::numeric_limits<int>::max(),
                                              [&](const DriverRecord& r) {
                                                  if (slotOf(r.id) < 0)
                                                      fresh.push_back(appendRow(r));
                                              });
    if (!ok) {
        startReading();
        return;
    }
    placeInOrder(fresh);
    if (!fresh.empty())
        emit rowsRead(first, int(fresh.size()));
}

const std::vector<quint32>& DriverSummaries::ranks(Text column) const
{
    const int c = int(column);
    std::vector<quint32>& rank = rankCache[c];
    if (rankKnown[c])
        return rank;
    rank.assign(rows.size(), 0);
    if (column != Text::Model) {
        // Makes and testers are shared texts, few of them: those are ranked,
        // and each row takes its text's rank.
        QHash<const QChar*, int> index;
        std::vector<QString> texts;
        std::vector<int> ofSlot(rows.size(), 0);
        for (int slot : order) {
            const QString& text = textOf(rows[size_t(slot)], column);
            auto found = index.find(text.constData());
            if (found == index.end()) {
                found = index.insert(text.constData(), int(texts.size()));
                texts.push_back(text);
            }
            ofSlot[size_t(slot)] = *found;
        }
        std::vector<int> sorted(texts.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = int(i);
        std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            return compareText(texts[size_t(a)], texts[size_t(b)]) < 0;
        });
        std::vector<quint32> rankOfText(texts.size(), 0);
        for (size_t i = 0; i < sorted.size(); ++i) {
            rankOfText[size_t(sorted[i])] =
                i > 0 && compareText(texts[size_t(sorted[i - 1])], texts[size_t(sorted[i])]) == 0
                    ? rankOfText[size_t(sorted[i - 1])]
                    : quint32(i);
        }
        for (int slot : order)
            rank[size_t(slot)] = rankOfText[size_t(ofSlot[size_t(slot)])];
        rankKnown[c] = true;
        return rank;
    }
    // Models: sorted by the first eight characters folded, as one number
    // each, and only where those tie by the whole texts: a million texts
    // sort in a fraction of the time comparing them all without case would
    // take.
    std::vector<std::pair<quint64, int>> keyed;
    keyed.reserve(order.size());
    for (int slot : order)
        keyed.emplace_back(foldedPrefix(textOf(rows[size_t(slot)], column)), slot);
    const auto same = [&](int a, int b) {
        return compareText(textOf(rows[size_t(a)], column), textOf(rows[size_t(b)], column));
    };
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return same(a.second, b.second) < 0;
    });
    quint32 current = 0;
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i > 0 && (keyed[i - 1].first != keyed[i].first ||
                      same(keyed[i - 1].second, keyed[i].second) != 0))
            current = quint32(i);
        rank[size_t(keyed[i].second)] = current;
    }
    rankKnown[c] = true;
    return rank;
}
