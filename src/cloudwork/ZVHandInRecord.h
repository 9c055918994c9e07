#pragma once
#include "ZVLostChanges.h"

#include <QJsonObject>
#include <QString>
#include <functional>

namespace ui {
class View;
}

// What the two hand-in screens share about the hand-in request ("cloudWork/CommitCloudWork"):
// one hand-in per homework and student. A hand-in whose answer was lost is neither handed in nor
// failed until the school has been asked; its next send, changed or not, first asks whether the
// school holds it, so a homework is handed in once.
class ZVHandInRecord {
public:
    // What became of a hand-in, told on the window (toast, the details' reload) whether or not
    // the screen that sent it is still there.
    enum class Outcome {
        HandedIn,   // the school took it, or holds what a lost send of it made
        Held,       // not sent: the school holds an earlier send whose answer was lost
        Refused,    // the school said no
        Unsettled,  // lost, or the school could not be asked: the form stays for another try
    };
    using Done = std::function<void(Outcome outcome)>;

    // The draft of a hand-in: the homework and the signed-in student.
    static QString draft(const QString& workId);

    // Before the screen uploads anything: with no lost send of the draft, `send` runs at once;
    // otherwise the school is asked first, and `send` runs only when it does not hold the hand-in.
    // `done` gets Held or Unsettled when nothing is to be sent. While the school is asked,
    // `veil` says 正在提交.
    static void beforeSend(const QString& draft, ui::View* veil, const std::function<void()>& send, const Done& done);

    // Sends the hand-in's keys and tells the outcome; `done` runs after the toast.
    static void commit(const QString& draft, const QJsonObject& keys, const Done& done);

    // Whether the school holds what the lost hand-in sent: the homework's detail for the student,
    // with an answer of the text sent, handed in no earlier than the send could have been stamped.
    static void ask(const ZVLostChanges::Lost& lost, const ZVLostChanges::Told& told);
};
