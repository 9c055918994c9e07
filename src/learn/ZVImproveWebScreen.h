#pragma once
#include "ViewController.h"
#include "WebView.h"
#include "ZVContentLoad.h"
#include "ZVImprovePage.h"

#include <QPointer>

namespace ui {
class Button;
}

// What the exercise page and the answer check share: the platform's page in a web view with a
// busy message while it loads, a button that follows the end of the page, the "ios://" links of
// the page (obeyed only from the web site's own pages), and the explanation-video cover.
class ZVImproveWebScreen : public ui::ViewController, public ui::WebViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kPassiveTitleColor = "#ffba99";
    static constexpr const char* kPassiveBackground = "#cccccc";
    static constexpr const char* kActiveBackground = "#23b727";

    ZVImproveWebScreen();
    ~ZVImproveWebScreen() override;

    ui::WebView* webView() const { return m_webView; }
    ui::Button* rightButton() const { return m_rightButton; }
    ui::Button* button() const { return m_button; }
    ui::View* bigView() const { return m_bigView; }
    QString videoUrl() const { return m_videoUrl; }

    void drawVideoViewurl(const QString& url, const QString& text);
    void videoClick();
    void sureClick();

    bool shouldStartLoadWithRequest(ui::WebView* webView, const QUrl& url, ui::WebNavigationType type) override;
    void webViewDidStartLoad(ui::WebView* webView) override;
    void webViewDidFinishLoad(ui::WebView* webView) override;
    void didFailLoadWithError(ui::WebView* webView, const QString& error) override;
    void webViewDidScroll(ui::WebView*) override { scrollViewDidScroll(); }
    void webViewContentSizeDidChange(ui::WebView*) override { placeBottomButton(true); }
    // Puts the bottom button over the last 50 points of the page once its end is in view.
    void scrollViewDidScroll() { placeBottomButton(false); }

protected:
    // The web view loading the page, and the two "完成" controls, inactive.
    void setUpPage(const QUrl& url, const QString& bottomTitle);
    // Loads the page set up, again after a failed load.
    void loadPage();
    // Both controls open the next screen and look active.
    void activate(std::function<void()> action);
    virtual void pageDidFinishLoad() {}
    // A page only looked at offers no way on at its end.
    virtual bool offersBottomButton() const { return true; }
    virtual void topicLink(const ZVImprovePage::Link& link) = 0;

private:
    // The button follows the end of the page: placed there whenever the end is in view, and taken
    // away again when the page has grown past the view (`pageResized`), as a page that had not
    // yet grown never showed it.
    void placeBottomButton(bool pageResized);
    // The page did not come: the failed page, with another try.
    void pageFailed();

    QPointer<ui::WebView> m_webView;
    QPointer<ui::Button> m_rightButton;
    QPointer<ui::Button> m_button;
    QPointer<ui::View> m_bigView;
    QString m_videoUrl;
    QUrl m_pageUrl;
    // The page asked for has not loaded yet (or failed): what the web view scrolls is not it.
    bool m_awaitingPage = false;
    // Each load of the page, for its time limit; the latest was given up on.
    quint64 m_loadSeq = 0;
    bool m_pageLoading = false;
    bool m_timedOut = false;
    ZVContentLoad m_load{[this] { loadPage(); }, QString()};
};
