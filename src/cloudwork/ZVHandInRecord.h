#pragma once
#include "ZVLostChanges.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

namespace ui {
class View;
}

// What the two hand-in screens share about the hand-in request ("cloudWork/CommitCloudWork"):
// one hand-in per homework and student. A hand-in whose answer was lost is neither handed in nor
// failed until the school has been asked; its next send, changed or not, first asks whether the
// school holds it, so a homework is handed in once. The school keeps one answer per homework and
// student and takes a later hand-in, until the teacher has corrected it, in its place: a form
// changed since the lost send is sent as that edit, never dropped.
class ZVHandInRecord {
public:
    // What became of a hand-in, told on the window (toast, the details' reload) whether or not
    // the screen that sent it is still there.
    enum class Outcome {
        HandedIn,   // the school took it, or holds what a lost send of it made
        Held,       // not sent: the school holds an earlier send whose answer was lost
        Refused,    // the school said no, for what it holds: the details reload too
        Unsettled,  // lost, or the school could not be asked: the form stays for another try
    };
    using Done = std::function<void(Outcome outcome)>;

    // The draft of a hand-in: what it makes, the one answer of the homework for that student,
    // whichever form, opening or run of the app sends it.
    static QString draft(const QString& workId, const QString& studentId);
    // The same for the signed-in student, who hands in.
    static QString draft(const QString& workId);

    // What the form holds as the student made it: the keys the hand-in will carry but for the
    // uploaded files (whose keys and names are new with every upload), and under kForm the local
    // files picked or recorded, which stand for them.
    static constexpr const char* kForm = "form";

    // Before the screen uploads anything: with no lost send of the draft, `send` runs at once;
    // otherwise the school is asked first. When it does not hold the hand-in, or holds it and
    // `form` (the form now, as above) differs from the form of the lost send, `send` runs; when it
    // holds the same form, `done` gets Held; when it cannot be asked, Unsettled. While the school
    // is asked, `veil` says 正在提交.
    static void beforeSend(const QString& draft, const QJsonObject& form, ui::View* veil, const std::function<void()>& send,
                           const Done& done);

    // Sends the hand-in, the keys of `form` (as beforeSend was given it) with the uploaded `files`
    // in place of kForm, and tells the outcome; `done` runs after the toast. A lost send is kept
    // with its form, for the next send to compare.
    static void commit(const QString& draft, const QJsonObject& form, const QJsonArray& files, const Done& done);

    // A screen that shows the homework asks, when it appears again, after a lost hand-in of the
    // draft: when the school holds it, the student is told it is handed in and the details
    // reload (RequestCloudWorkDetailData). Does nothing without a lost hand-in.
    static void settleOnShow(const QString& draft);

    // Whether the school holds what the lost hand-in sent: the homework's detail for the student,
    // with an answer of the text sent, handed in no earlier than the send could have been stamped.
    static void ask(const ZVLostChanges::Lost& lost, const ZVLostChanges::Told& told);
};
