/*
 * Builds the checks that, after the answer to a set-up change was lost, read what the school now
 * holds and report it through `told` as Yes (the change was made), No or Unknown. Textbook checks
 * read the teacher's textbook list with readTextbooks and search it with bookOf. Class checks read
 * the teacher's classes with askClass. The end-of-set-up check reads the user's record. A refused
 * or failed read is always Unknown with empty keys, so a caller cannot take "could not check" for
 * "not made". draftOf gives the per-user key that a lost change is kept under.
 */
#include "ZVSetUpSupport.h"

#include "ZVClassModel.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCommonVariable.h"
#include "ZVGetClass.h"
#include "ZVGetSetTextbookModel.h"
#include "ZVGradeModel.h"
#include "ZVLoginResult.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSetTextbookModel.h"
#include "ZVUserHTTPTool.h"
#include "ZVUserModel.h"

namespace {
using Held = ZVLostChanges::Held;

// The teacher's textbooks at the school, or Unknown when they cannot be read.
void readTextbooks(std::function<void(const QList<std::shared_ptr<ZVSetTextbookModel>>&)> read, ZVLostChanges::Told told)
{
    // Only a read the school accepts (state "1") reaches `read`. A refusal and a transport failure
    // both end as Unknown.
    ZVCloudTeachRequestHTTPTool::getSetTextbookWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [read, told](std::shared_ptr<ZVGetSetTextbookModel> result) {
            if (result->state != u"1") {
                told(Held::Unknown, {});
                return;
            }
            read(result->books);
        },
        [told](const ZVError&) { told(Held::Unknown, {}); });
}

// Null entries are skipped and the first match wins. Null means the teacher does not have that
// book, which the callers treat as the book being absent.
std::shared_ptr<ZVSetTextbookModel> bookOf(const QList<std::shared_ptr<ZVSetTextbookModel>>& books, const QString& bookId)
{
    for (const auto& book : books)
        if (book && book->bookId == bookId)
            return book;
    return nullptr;
}

// Whether the teacher's classes at the school hold the class, or Unknown when they cannot be read.
void askClass(const QString& classId, bool wanted, ZVLostChanges::Told told)
{
    // The classes arrive grouped by grade, and every class of every non-null grade is searched.
    ZVNoticationHTTPTool::getClassWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("isGetAllClass"), QStringLiteral("0")}}),
        [classId, wanted, told](std::shared_ptr<ZVGetClass> result) {
            if (result->state != u"1") {
                told(Held::Unknown, {});
                return;
            }
            // Once a match is found, `holds` stays true; the loop does not stop early.
            bool holds = false;
            for (const auto& grade : std::as_const(result->grades))
                if (grade)
                    for (const auto& c : grade->classes)
                        holds = holds || (c && c->classId == classId);
            // Yes means the presence of the class equals `wanted`. Worked example: a removal of
            // class "12" (wanted false) that still finds "12" gives holds true ≠ wanted, so No.
            // The record passed on carries only the classId.
            told(holds == wanted ? Held::Yes : Held::No, {{QStringLiteral("classId"), classId}});
        },
        [told](const ZVError&) { told(Held::Unknown, {}); });
}
} // namespace

// Example: userId "u7" with what "class-add" gives "setup/u7/class-add". With no signed-in user
// the middle part is empty, so every signed-out use shares one key per kind of change.
QString ZVSetUpSupport::draftOf(const QString& what)
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return QStringLiteral("setup/%1/%2").arg(user ? user->userId : QString(), what);
}

ZVLostChanges::Ask ZVSetUpSupport::textbookSetAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        const QString bookId = lost.keys.value(QStringLiteral("bookId")).toString();
        const QString oldBookId = lost.keys.value(QStringLiteral("oldBookId")).toString();
        // Only the exact string "1" counts as a request to make the book the main one.
        const bool main = lost.keys.value(QStringLiteral("isMain")).toString() == u"1";
        readTextbooks(
            [=](const QList<std::shared_ptr<ZVSetTextbookModel>>& books) {
                // The lost send's own book is needed; without it the set was not made.
                const auto book = bookOf(books, bookId);
                // The set is made when the book is the teacher's (the main one, if it was to
                // be) and the one it replaced is not.
                const bool made = book && (!main || book->isMain == u"1")
                                  && (oldBookId.isEmpty() || oldBookId == bookId || !bookOf(books, oldBookId));
                // Worked example: a lost send with bookId "B", oldBookId "A" and isMain "1" is
                // made only when B is listed and marked main and A is no longer listed. An empty
                // oldBookId, or one equal to bookId, skips the replacement test. When made, the
                // book's keyValues become the record that a later edit is built from.
                told(made ? Held::Yes : Held::No, made ? book->keyValues() : QJsonObject());
            },
            told);
    };
}

ZVLostChanges::Ask ZVSetUpSupport::textbookDeleteAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        const QString bookId = lost.keys.value(QStringLiteral("bookId")).toString();
        // A removal counts as made once the book is no longer in the teacher's list.
        readTextbooks([=](const QList<std::shared_ptr<ZVSetTextbookModel>>& books) { told(bookOf(books, bookId) ? Held::No : Held::Yes, {}); },
                      told);
    };
}

ZVLostChanges::Ask ZVSetUpSupport::classAddAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        // An add counts as made when the class is present.
        askClass(lost.keys.value(QStringLiteral("classId")).toString(), true, std::move(told));
    };
}

ZVLostChanges::Ask ZVSetUpSupport::classDeleteAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        // A removal counts as made when the class is absent.
        askClass(lost.keys.value(QStringLiteral("classId")).toString(), false, std::move(told));
    };
}

ZVLostChanges::Ask ZVSetUpSupport::initFinishedAsk()
{
    return [](const ZVLostChanges::Lost&, ZVLostChanges::Told told) {
        ZVUserHTTPTool::userInfoWithParam(
            ZVBaseHTTPParam::paramWithDict({}),
            [told](std::shared_ptr<ZVLoginResult> result) {
                // A refused read, or one without a user record, cannot tell whether set-up ended,
                // so it is Unknown.
                if (result->state != u"1" || !result->user) {
                    told(Held::Unknown, {});
                    return;
                }
                // A teacher set up counts at the school as one who goes straight to the home.
                told(result->user->status == u"1" ? Held::Yes : Held::No, {});
            },
            [told](const ZVError&) { told(Held::Unknown, {}); });
    };
}
