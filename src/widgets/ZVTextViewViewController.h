#pragma once
#include "TextView.h"
#include "ViewController.h"

#include <functional>

namespace ui {
class Label;
}

// A pushed screen with one multi-line field of up to 100 characters, a counter and "保存" in
// the title bar. Saving hands the text to the block and goes back; the limit is enforced
// there, not while typing. With a save block instead, the editor waits for the outcome of the
// save and goes back only when it was saved: otherwise the text typed stays, to be saved again.
class ZVTextViewViewController : public ui::ViewController, private ui::TextViewDelegate {
    Q_OBJECT
public:
    static constexpr int maxLength = 100;

    ZVTextViewViewController();
    ~ZVTextViewViewController() override;

    std::function<void(const QString&)> resustBlock() const { return m_resustBlock; }
    void setResustBlock(std::function<void(const QString&)> block) { m_resustBlock = std::move(block); }
    // `done(saved)` must be called once: true goes back, false stays with the text. A 保存 while
    // one is on its way is ignored.
    using SaveBlock = std::function<void(const QString& text, std::function<void(bool saved)> done)>;
    void setSaveBlock(SaveBlock block) { m_saveBlock = std::move(block); }
    bool isSaving() const { return m_saving; }
    // The field; the opener may preset its text.
    ui::TextView* textView() const { return m_textView; }
    ui::Label* tipLabel() const { return m_tipLabel; }

    bool touchesBegan(ui::Point p) override;

private:
    void textChanged();
    void save();

    std::function<void(const QString&)> m_resustBlock;
    SaveBlock m_saveBlock;
    bool m_saving = false;
    ui::TextView* m_textView = nullptr;
    ui::Label* m_tipLabel = nullptr;
};
