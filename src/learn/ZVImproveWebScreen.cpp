#include "ZVImproveWebScreen.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "TextView.h"
#include "ZVCommonFunctions.h"
#include "Dispatch.h"
#include "ZVHUD.h"
#include "ZVHttpTool.h"
#include "ZVMoviePlayerViewController.h"

namespace {

QColor improveColour(const char* hex) { return ZVColorFromHexString(QLatin1String(hex)); }

} // namespace

ZVImproveWebScreen::ZVImproveWebScreen() = default;

ZVImproveWebScreen::~ZVImproveWebScreen()
{
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void ZVImproveWebScreen::setUpPage(const QUrl& url, const QString& bottomTitle)
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_rightButton = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::System);
    m_rightButton->setTitle(QStringLiteral("完成"));
    m_rightButton->setTitleColor(improveColour(kPassiveTitleColor));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_rightButton));

    m_webView = new ui::WebView(ui::Rect(0, 0, screen.width, screen.height - 64));
    m_webView->setScalesPageToFit(true);
    m_webView->setDelegate(this);
    m_pageUrl = url;
    view()->addSubview(m_webView);
    // The page loads with a busy message of its own, and said "加载失败" when it failed.
    m_load.setUp(view(), view(), 0);
    loadPage();

    m_button = new ui::Button(ui::Button::Type::Custom);
    m_button->setTitle(bottomTitle);
    m_button->setTitleColor(ui::colors::white());
    m_button->setCornerRadius(5);
    m_button->setBackgroundColor(improveColour(kPassiveBackground));
    m_button->setHidden(true);
    m_webView->addSubview(m_button);
}

void ZVImproveWebScreen::loadPage()
{
    // The web view shows that it loads; the page of a failure goes.
    m_load.dismiss();
    if (!m_webView)
        return;
    // Until this page has loaded, the web view's length is that of whatever it held before (the
    // engine's short error page after a failure): the button waits for this page's own end.
    m_awaitingPage = true;
    if (m_button)
        m_button->setHidden(true);
    m_webView->setHidden(false);
    m_timedOut = false;
    m_pageLoading = true;
    const quint64 seq = ++m_loadSeq;
    m_webView->loadRequest(m_pageUrl);
    // A school that takes the request and never answers would leave "正在加载" up for good: the
    // page gives up as a request to the school does, and offers another try.
    QPointer<ZVImproveWebScreen> self(this);
    platform::dispatch::after(ZVHttpTool::kTransferTimeoutMs / 1000.0, [self, seq] {
        if (!self || seq != self->m_loadSeq || !self->m_pageLoading || !self->m_webView)
            return;
        self->m_timedOut = true;
        self->m_webView->stopLoading();
        self->pageFailed();
    });
}

void ZVImproveWebScreen::activate(std::function<void()> action)
{
    // The countdown may end after the bar has dropped its button.
    if (m_rightButton)
        m_rightButton->setTitleColor(ui::colors::white());
    if (m_button)
        m_button->setBackgroundColor(improveColour(kActiveBackground));
    for (ui::Button* b : {m_rightButton.data(), m_button.data()}) {
        if (!b)
            continue;
        // One action each, however often the controls are made active.
        b->removeAllTargets();
        b->addTarget(action, ui::ControlEvent::TouchUpInside, this);
    }
}

bool ZVImproveWebScreen::shouldStartLoadWithRequest(ui::WebView* webView, const QUrl& url, ui::WebNavigationType)
{
    const ZVImprovePage::Link link = ZVImprovePage::parse(url);
    if (link.kind == ZVImprovePage::Link::Kind::None)
        return true;
    // Another site shown in this view (a link followed off the platform's pages) may not act
    // for the student.
    if (!webView || !ZVImprovePage::isTrustedPage(webView->url()))
        return false;
    if (link.kind == ZVImprovePage::Link::Kind::Topic)
        topicLink(link);
    else if (link.kind == ZVImprovePage::Link::Kind::Video)
        drawVideoViewurl(QUrl::fromPercentEncoding(link.head.toUtf8()), link.tail);
    return false;
}

void ZVImproveWebScreen::webViewDidStartLoad(ui::WebView*) { ZVHUD::showMessage(QStringLiteral("正在加载"), view()); }

void ZVImproveWebScreen::webViewDidFinishLoad(ui::WebView*)
{
    ZVImprovePage::hideEveryHUD(view());
    m_load.shown();
    m_awaitingPage = false;
    m_pageLoading = false;
    scrollViewDidScroll();
    pageDidFinishLoad();
}

void ZVImproveWebScreen::didFailLoadWithError(ui::WebView*, const QString&)
{
    // The load given up on ends as a failed one too: it has been told.
    if (m_timedOut)
        return;
    pageFailed();
}

void ZVImproveWebScreen::pageFailed()
{
    m_pageLoading = false;
    // Left up, the busy message would hide that nothing is coming.
    ZVImprovePage::hideEveryHUD(view());
    // A page that never showed leaves the engine's own error text, which is not the app's: the
    // screen's page says why instead, and a tap loads it again.
    if (!m_load.hasShown() && m_webView)
        m_webView->setHidden(true);
    m_load.failed(QStringLiteral("加载失败"));
}

void ZVImproveWebScreen::placeBottomButton(bool pageResized)
{
    if (!m_webView || !m_button || !offersBottomButton() || m_awaitingPage)
        return;
    const double contentHeight = m_webView->contentHeight();
    // The page cannot be pulled past its end: scrolled right to the end, its last point lies on
    // the view's bottom edge, which counts as in view (a part of a point less, as rounding may).
    if (contentHeight <= 0 || m_webView->height() + 0.5 < contentHeight - m_webView->contentOffset().y) {
        // A page that reports the view's length when it has loaded (its questions still to come,
        // or a length left from the page it replaced) grows past it: the button laid at that end
        // would stand over its questions.
        if (pageResized)
            m_button->setHidden(true);
        return;
    }
    m_button->setFrame(ui::Rect(15, contentHeight - 50, ui::Screen::mainScreen().size().width - 30, 40));
    m_button->setHidden(false);
}

void ZVImproveWebScreen::drawVideoViewurl(const QString& url, const QString&)
{
    m_videoUrl = url;
    sureClick();
    const double W = ui::Screen::mainScreen().size().width;
    auto* cover = new ui::View(view()->bounds());
    cover->setBackgroundColor(improveColour("#cccccc"));
    auto* panel = new ui::View(ui::Rect(15, 20, W - 30, 380));
    panel->setBackgroundColor(ui::colors::white());
    cover->addSubview(panel);

    auto* play = new ui::Button(ui::Rect(0, 0, panel->width(), 180), ui::Button::Type::System);
    play->setBackgroundImage(ui::Image::named(QStringLiteral("video")));
    play->setBackgroundColor(QColor(Qt::gray));
    play->addTarget([this] { videoClick(); }, ui::ControlEvent::TouchUpInside, this);
    panel->addSubview(play);

    auto* heading = new ui::Label(ui::Rect(0, 196, panel->width(), 16));
    heading->setBackgroundColor(ui::colors::white());
    heading->setText(QStringLiteral("【习题讲解】"));
    heading->setTextColor(improveColour("#333333"));
    heading->setFont(ui::Font::systemFont(15));
    panel->addSubview(heading);

    auto* text = new ui::TextView(ui::Rect(0, 228, panel->width(), 80));
    text->setEditable(false);
    text->setText(QStringLiteral("练习题讲解视频以同类的题型为例，帮助学生掌握科学解题思路和解题方法。提升学生解题的逻辑思维能力。“练习题讲解视频”是云教学平台引入的第三方内容。"));
    panel->addSubview(text);

    auto* sure = new ui::Button(ui::Rect(0, 340, panel->width(), 44), ui::Button::Type::System);
    sure->setTitle(QStringLiteral("我明白了"));
    sure->setTitleColor(improveColour("#666666"));
    sure->addTarget([this] { sureClick(); }, ui::ControlEvent::TouchUpInside, this);
    panel->addSubview(sure);

    view()->addSubview(cover);
    m_bigView = cover;
}

void ZVImproveWebScreen::videoClick()
{
    // The player fetches only web addresses, never a file of the device a page might name.
    const QUrl video(m_videoUrl);
    ui::NavigationController* nav = navigationController();
    if (!nav || (video.scheme() != u"http" && video.scheme() != u"https"))
        return;
    auto* player = new ZVMoviePlayerViewController();
    player->setUrl(m_videoUrl);
    nav->presentViewController(player, true);
}

void ZVImproveWebScreen::sureClick()
{
    // Its own button may be asking: the cover goes once that tap has been handled.
    ui::View* cover = m_bigView;
    m_bigView = nullptr;
    if (cover) {
        cover->removeFromSuperview();
        cover->deleteLater();
    }
}
