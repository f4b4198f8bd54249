#pragma once

#include "DriverRecord.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <vector>

class DriverDatabase;
class QTimer;

// One driver as the library's list and the enclosure page's choice show it:
// plain values, so that a million of them fit in memory.
struct LibraryRow {
    int id = -1;    // -1: a slot whose driver was deleted
    qint64 day = 0; // QDate's Julian day, 0 for no date
    QString make;
    QString model;
    QString measuredBy;
    double fs = 0;
    double Qts = 0;
    double Vas = 0; // m³
    double BL = 0;
    double Re = 0;
    qint64 origins = 0;
    qint64 typed = 0;

    QDate date() const { return day != 0 ? QDate::fromJulianDay(day) : QDate(); }
    // The row as a record: the members it keeps, the others at their defaults.
    DriverRecord record() const;
};

// The library's drivers, read once and kept for every page that lists them.
// The program's own saves and deletes change the rows they touched
// (noteSaved, noteDeleted); the whole library is read again only when
// another program changed it (catchUp), or when asked (read, startReading).
// A big library is read in pieces between events, so the window stays
// responsive while it fills. Rows live in slots that keep their number for
// the whole read; a deleted driver leaves its slot empty. GUI thread only,
// as the database is.
class DriverSummaries : public QObject {
    Q_OBJECT

public:
    // db may be closed; it is not owned.
    explicit DriverSummaries(DriverDatabase* db, QObject* parent = nullptr);
    ~DriverSummaries() override;

    DriverDatabase* database() const { return db; }

    // Reads the whole library now.
    void read();
    // Reads the library in pieces, the first now and the rest between
    // events; rows show up as they are read.
    void startReading();
    // Reads again, in pieces, when another program changed the library since
    // it was read, or it was never read; after a look at the file. True when
    // a reading started.
    bool catchUp();
    // Reads what the row of id holds now: updates, adds or removes its slot.
    void noteSaved(int id);
    void noteDeleted(int id);
    // Reads the drivers added after the last one read (an import that
    // adds): appended as new slots.
    void noteAdded();

    bool hasRead() const { return everRead; }
    bool isReading() const { return reading; }
    // The last reading failed; nothing is kept then.
    bool failed() const { return readFailed; }
    QString error() const { return failure; }
    // Whole readings of the library so far: what tests count.
    quint64 readings() const { return wholeReads; }

    int slotCount() const { return int(rows.size()); }
    const LibraryRow& row(int slot) const { return rows[size_t(slot)]; }
    int slotOf(int id) const { return slotById.value(id, -1); }
    int count() const { return int(order.size()); }
    // The live slots in the library's order: newest date first, undated
    // last, ties by make, then model.
    const std::vector<int>& libraryOrder() const { return order; }
    // The library's order of two slots, for views that break ties by it.
    bool before(int a, int b) const;

    // A dense rank of each slot's text in one of the text columns, compared
    // without case: equal texts rank alike. Computed once per reading and
    // after rows changed, when first asked.
    enum class Text { Make, Model, MeasuredBy };
    const std::vector<quint32>& ranks(Text column) const;
    static const QString& textOf(const LibraryRow& row, Text column);
    // Orders texts as the table sorts them: without case.
    static int compareText(const QString& a, const QString& b);

signals:
    // Every slot is about to go, and has gone: a new reading starts.
    void aboutToReset();
    void wasReset();
    // Slots first .. first + n - 1 were read.
    void rowsRead(int first, int n);
    // A reading ended, read whole or failed.
    void readingEnded();
    void rowChanged(int slot);
    void rowAdded(int slot);
    void rowAboutToBeRemoved(int slot);

private:
    void clearRows();
    void readPiece(qint64 budgetMs);
    void endReading(bool ok);
    // The kept row of r, its texts shared with the rows read before.
    LibraryRow rowOf(const DriverRecord& r);
    int appendRow(const DriverRecord& r);
    void placeInOrder(const std::vector<int>& fresh);
    void removeFromOrder(int slot);
    QString shared(QSet<QString>& pool, const QString& text);

    DriverDatabase* db = nullptr;
    std::vector<LibraryRow> rows;
    QHash<int, int> slotById;
    std::vector<int> order;
    QSet<QString> makes;
    QSet<QString> testers;
    mutable std::vector<quint32> rankCache[3];
    mutable bool rankKnown[3] = {};
    QTimer* pieces = nullptr;
    int lastId = 0;
    bool reading = false;
    bool everRead = false;
    bool readFailed = false;
    QString failure;
    quint64 seenOutside = 0;
    quint64 wholeReads = 0;
};
