// A word's reference recording that is not on the phone and cannot be fetched when its horn is
// tapped, on the word list and on the practice screen: the user is told why, nothing of the
// recording is left behind, and the next tap, the cause gone, plays it.
#include "AudioPlayer.h"
#include "Button.h"
#include "DevDemoMedia.h"
#include "LearnTest.h"
#include "ZVAudioPlayer.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishWordAudio.h"
#include "ZVEnglishWordDisplayController.h"
#include "ZVEnglishWordListViewController.h"
#include "ZVEnglishWordTableViewCell.h"
#include "ZVHUD.h"
#include "ZVSpeechEngineHolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace ZVEnglishWordAudioTest {

using namespace learntest;

const QString kDogPath = QStringLiteral("files/english/dog.mp3");

class WordAudio : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("student"));
        fakeScreen(QLatin1String(ZVEnglishWordDisplayInput::kClassName));
        // The practice screen's engine, which nobody prepares: only its horn is tapped here.
        holder = std::make_unique<ZVSpeechEngineHolder>(dir.filePath("missing.zip"), dir.filePath("speech"));
        ZVEnglishWordDisplayController::setHolder(holder.get());
    }
    void TearDown() override
    {
        ZVAudioPlayer::audioPlayer()->stopPlay();
        if (nav)
            nav->setViewControllers({new ui::ViewController()}, false);
        h.settle();
        ZVEnglishWordDisplayController::setHolder(nullptr);
        LearnScreenTest::TearDown();
        holder.reset();
    }
    // The demo type's words on the list; its second word is the dog.
    void openList()
    {
        auto type = std::make_shared<ZVEnglishLearnType>();
        type->ekCode = "E101";
        list = new ZVEnglishWordListViewController();
        list->setLearnType(type);
        push(list);
        ASSERT_TRUE(zvtest::waitUntil([&] { return list->dataSource().size() == 6; }));
        h.settle();
        dog = list->dataSource().at(1);
        horn = static_cast<ZVEnglishWordTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 1}))->horeButton();
    }
    // The practice of the dog alone.
    void openPractice()
    {
        dog = std::make_shared<ZVEnglishLearnWord>();
        dog->enId = "72";
        dog->enWord = "dog";
        dog->ekCode = "E101";
        dog->fileUrl = audioURL("dog");
        auto* practice = new ZVEnglishWordDisplayController();
        practice->setDataSource({dog});
        practice->setIndex(1);
        push(practice);
        horn = practice->horeButton();
    }
    static QStringList englishFolder() { return QDir(ZVCloudLearnHTTPTool::getEnglishPath()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    std::unique_ptr<ZVSpeechEngineHolder> holder;
    ZVEnglishWordListViewController* list = nullptr;
    std::shared_ptr<ZVEnglishLearnWord> dog;
    ui::Button* horn = nullptr;
};

// Each horn, each cause: the tap says why, plays nothing and leaves no file; a tap once the cause
// has gone fetches the recording whole and plays it. An address the school does not have (404)
// is a word without a recording, not a network that failed.
TEST_F(WordAudio, ARecordingThatCannotBeFetchedSaysWhyAndLeavesNothing)
{
    QFile served(dev::defaultMediaDir() + "/" + kDogPath);
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    const QByteArray whole = served.readAll();
    ASSERT_GT(whole.size(), 2048) << "large enough to be cut in the middle";

    struct Cause {
        const char* name;
        // Sets the cause up; what it returns holds it while the tap is answered.
        std::function<std::shared_ptr<void>()> arrange;
        QString toast;
        // The horn asks the school: the word has an address.
        bool asks = true;
    };
    const QList<Cause> causes{
        {"the school fails the recording",
         [this] {
             server().queueFault(kDogPath, dev::Fault::Http500);
             return std::shared_ptr<void>();
         },
         QStringLiteral("网络异常")},
        {"the school's answer is cut off",
         [this] {
             server().queueFault(kDogPath, dev::Fault::Drop);
             return std::shared_ptr<void>();
         },
         QStringLiteral("网络异常")},
        {"the phone's disk fills in the middle",
         [&] { return std::static_pointer_cast<void>(std::make_shared<zvtest::DiskFullAt>(whole.size() / 2)); },
         QString::fromUtf8(ZVEnglishWordAudio::kNoRoomText)},
        {"the word has no recording at all",
         [this] {
             const auto word = dog;
             const QString address = std::exchange(word->fileUrl, QString());
             return std::shared_ptr<void>(nullptr, [word, address](void*) { word->fileUrl = address; });
         },
         QString::fromUtf8(ZVEnglishWordAudio::kNoAudioText), false},
        {"the school has no recording at the word's address",
         [this] {
             dev::DevResponse missing;
             missing.status = 404;
             missing.body = "not found";
             missing.contentType = "text/plain";
             server().queueResponse(kDogPath, missing);
             return std::shared_ptr<void>();
         },
         QString::fromUtf8(ZVEnglishWordAudio::kNoAudioText)},
    };
    for (const bool onTheList : {true, false}) {
        SCOPED_TRACE(onTheList ? "the word list" : "the practice");
        if (onTheList)
            ASSERT_NO_FATAL_FAILURE(openList());
        else
            ASSERT_NO_FATAL_FAILURE(openPractice());
        const QString stored = ZVCloudLearnHTTPTool::englishFilePath(dog->fileUrl);
        ZVAudioPlayer* player = ZVAudioPlayer::audioPlayer();
        for (const Cause& c : causes) {
            SCOPED_TRACE(c.name);
            const int asked = server().requestCount(kDogPath);
            {
                const std::shared_ptr<void> held = c.arrange();
                ASSERT_TRUE(h.tap(horn));
                ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == c.toast; })) << h.hudText().toStdString();
            }
            EXPECT_FALSE(player->isPlay());
            EXPECT_TRUE(englishFolder().isEmpty()) << englishFolder().join(' ').toStdString();
            EXPECT_EQ(server().requestCount(kDogPath), asked + (c.asks ? 1 : 0));
            h.advance(ZVHUD::maximumToastDuration + 1);
        }
        ASSERT_TRUE(h.tap(horn));
        ASSERT_TRUE(zvtest::waitUntil([&] { return player->isPlay() && player->player()->source() == stored; }));
        EXPECT_TRUE(h.hudText().isEmpty());
        QFile kept(stored);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), whole);
        player->stopPlay();
        ASSERT_TRUE(QFile::remove(stored));
        nav->setViewControllers({new ui::ViewController()}, false);
        h.settle();
    }
}

} // namespace ZVEnglishWordAudioTest
