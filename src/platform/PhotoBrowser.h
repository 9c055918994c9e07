#pragma once
#include "PhotoBrowserPhoto.h"
#include "ScrollViewDelegate.h"
#include "ViewController.h"

#include <QList>
#include <functional>

namespace ui {

class Label;
class PhotoBrowserPage;
class ScrollView;

// The full-screen photo browser: the pictures side by side on black, one page each, paged by
// a swipe, each zoomed by a double tap; "2/5" at the top tells where the user is. A single tap
// closes it. Present it modally (it fades in) at a start index.
class PhotoBrowser : public ViewController, private ScrollViewDelegate {
    Q_OBJECT
public:
    explicit PhotoBrowser(const QList<PhotoBrowserPhoto>& photos, int index = 0);

    int count() const { return int(m_photos.size()); }
    int currentIndex() const { return m_index; }
    void setCurrentPhotoIndex(int index, bool animated = false);
    const QList<PhotoBrowserPhoto>& photos() const { return m_photos; }
    ScrollView* pagingView() const { return m_paging; }
    PhotoBrowserPage* pageAtIndex(int index) const { return m_pages.value(index); }
    Label* indexLabel() const { return m_indexLabel; }
    std::function<void(int index)> didShowPhotoAtIndex;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void scrollViewDidScroll(ScrollView*) override;
    void scrollViewDidEndDecelerating(ScrollView*) override;
    void pageChanged(int index);

    QList<PhotoBrowserPhoto> m_photos;
    int m_index = 0;
    ScrollView* m_paging = nullptr;
    QList<PhotoBrowserPage*> m_pages;
    Label* m_indexLabel = nullptr;
};

} // namespace ui
