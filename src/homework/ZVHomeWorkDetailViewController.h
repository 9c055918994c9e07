#pragma once
#include "CKInputView.h"
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVBaseHTTPTool.h"
#include "ZVComment.h"
#include "ZVContentLoad.h"
#include "ZVWorkDetailTableViewCellDelegate.h"

#include <QJsonObject>
#include <QPointer>
#include <QList>
#include <functional>
#include <memory>

class ZVCommituser;
class ZVWorkDetailTableViewCell;

// One student's answer with every comment written on it: the answer's row heads a table of
// comments, and a comment bar sits at the bottom. The viewer praises or withdraws praise,
// grades where the row offers grades, folds the answer and comments. The answer record is the
// opener's own: what changes here shows in the opener's row. Comments that could not be loaded
// leave the page under the answer that says why and offers another try.
class ZVHomeWorkDetailViewController : public ui::ViewController,
                                       private ui::TableViewDataSource,
                                       private ui::TableViewDelegate,
                                       private ZVWorkDetailTableViewCellDelegate,
                                       private CKInputViewDelegate {
    Q_OBJECT
public:
    ZVHomeWorkDetailViewController();
    ~ZVHomeWorkDetailViewController() override;

    // Must be given before the screen is shown.
    const std::shared_ptr<ZVCommituser>& commit() const { return m_commit; }
    void setCommit(const std::shared_ptr<ZVCommituser>& commit) { m_commit = commit; }
    // Runs each time the school takes a comment sent here, also when the user has left the
    // screen before its answer came: the opener's list shows comments of its own.
    void setCommentSentBlock(std::function<void()> block) { m_commentSent = std::move(block); }
    // Reads the answer as the school holds it (null when it cannot), for a grade or praise whose
    // answer was lost; an opener that cannot read it gives none.
    using AnswerReader = std::function<void(std::function<void(const std::shared_ptr<ZVCommituser>&)>)>;
    void setAnswerReader(AnswerReader reader) { m_answerReader = std::move(reader); }
    // Sends the viewer's praise of the answer (true) or takes it back, for an opener whose list
    // sends praise its own way: a tap here is then a tap on the opener's row of the answer (one
    // change at a time per answer, a lost one settled by the answer as its list reads it).
    // `shown` runs once the record holds what the school said. Without one the screen sends it.
    using PraiseSender = std::function<void(bool praise, std::function<void()> shown)>;
    void setPraiseSender(PraiseSender sender) { m_praiseSender = std::move(sender); }
    // Posted each time the school takes a grade, praise or comment given here, also after the
    // screen has gone: a list of answers loaded again before that answer came reads it anew.
    static constexpr const char* kAnswerDidChange = "ZVAnswerDidChange";
    // Told when a comment typed after a lost one, which the school holds, is not sent.
    static constexpr const char16_t* kKeptText = u"学校已收到上次的评语，这次的修改未发送";

    // The answer praised or not by the viewer, as the school took it: the count moves only when
    // the state does, since the school takes a praise twice as once.
    static void setPraised(ZVCommituser& answer, bool praised);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // What the screen shows, for its tests.
    ui::TableView* tableView();
    ZVWorkDetailTableViewCell* cell();
    CKInputView* inputView() const { return m_inputView; }
    const QList<std::shared_ptr<ZVComment>>& comments() const { return m_comments; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    // Loads the comments again; after a comment was sent, the list then shows the new one.
    void post(bool showNewComment = false);
    void makeScoreWithIndex(qint64 index, const QString& score);
    void encourage();
    void unencourage();

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_comments.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;

    void handleEvent(ZVWorkDetailTableViewCell* cell, qint64 event, qint64 row) override;
    void didSelectScoreAtRow(ZVWorkDetailTableViewCell* cell, qint64 row, qint64 scoreIndex) override;
    // A picture of the answer opens nothing here.
    void didSelectImageAtRow(ZVWorkDetailTableViewCell*, qint64, qint64) override {}

    void willSendContent(CKInputView* inputView, const QString& content) override;

    void contentView();
    void layoutPageView();
    void relayoutCommit();
    void redrawCell();
    void scrollToNewComment(const QList<std::shared_ptr<ZVComment>>& before);
    // A comment's answer was lost: the answer's comments are read at once to learn whether it was taken.
    static void commentLost(const QPointer<ZVHomeWorkDetailViewController>& self, const QString& draft, QJsonObject keys,
                            const std::function<void()>& sent);
    // The school holds the comment: the user is told, and the box is emptied for the next one.
    static void commented(const QPointer<ZVHomeWorkDetailViewController>& self, const std::function<void()>& sent);
    static void commentKept(const QPointer<ZVHomeWorkDetailViewController>& self, const std::function<void()>& sent);
    // Praise or its withdrawal: the path and keys follow the signed-in role.
    void setPraise(bool praise);
    static void answerChanged();
    // A grade or praise whose answer was lost: the answer read again shows what the school holds,
    // told as taken when `holds` says it is the change; else `notRead` runs.
    void settleAnswer(std::function<bool(const ZVCommituser& held)> holds, std::function<void()> notRead);
    static void lostScore(const QPointer<ZVHomeWorkDetailViewController>& self, const std::function<void(const QString&)>& refused,
                          const QString& score);
    static void lostPraise(const QPointer<ZVHomeWorkDetailViewController>& self, bool praise);
    QString answerIdOrEmpty() const;
    QString workTypeOrEmpty() const;

    std::shared_ptr<ZVCommituser> m_commit;
    QList<std::shared_ptr<ZVComment>> m_comments;
    ui::TableView* m_tableView = nullptr;
    ui::Strong<ZVWorkDetailTableViewCell> m_cell;
    CKInputView* m_inputView = nullptr;
    std::function<void()> m_commentSent;
    AnswerReader m_answerReader;
    PraiseSender m_praiseSender;
    ZVContentLoad m_load;
};
