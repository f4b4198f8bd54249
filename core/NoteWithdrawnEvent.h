#pragma once

#include <QStatusTipEvent>

#include <utility>

// The status tip a number field sends to take back the note it told, once it
// holds a value again or is hidden. Its tip is empty, so a status bar clears;
// a window that shows field notes in a place of its own hides the one named.
class NoteWithdrawnEvent : public QStatusTipEvent {
public:
    explicit NoteWithdrawnEvent(QString note) : QStatusTipEvent(QString()), m_note(std::move(note))
    {
    }

    const QString& note() const { return m_note; }
    // The note event takes back; empty for any other event.
    static QString noteOf(const QEvent* event)
    {
        const auto* withdrawn = dynamic_cast<const NoteWithdrawnEvent*>(event);
        return withdrawn ? withdrawn->m_note : QString();
    }

private:
    QString m_note;
};
