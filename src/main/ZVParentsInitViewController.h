#pragma once
#include "TextField.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVLostChanges.h"

class ZVTextField;

namespace ui {
class Button;
class Label;
} // namespace ui

// The first-time set-up of a parent: the true name is typed; relation and phone number are
// shown as the server knows them. Saving marks the parent active and opens the home.
class ZVParentsInitViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT
public:
    ZVParentsInitViewController();
    ~ZVParentsInitViewController() override;

    ui::Button* rightButton() const { return m_rightButton; }
    ZVTextField* nameTextField() const { return m_nameTextField; }
    ZVTextField* parentTextField() const { return m_parentTextField; }
    ZVTextField* phoneTextField() const { return m_phoneTextField; }
    ui::Label* hintLabel() const { return m_hint; }

    void viewDidLoad() override;
    void textChange();
    void light();
    void gray();
    // Sends the name. A save whose answer was lost reads the user's record at the school: a
    // parent set up there under that name goes on to the home; otherwise the name typed stays for
    // the next save, which asks the school first.
    void save();
    // Whether the user's record at the school holds the lost save's name, set up.
    static ZVLostChanges::Ask savedAsk();
    // The draft of the signed-in parent's set-up.
    static QString draft();
    // Relation and phone number, under the busy message; when they do not come, the page over
    // their fields says why and a tap asks again (the name can still be typed and saved).
    void requestRelationAndMobile();
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    ui::Button* m_rightButton = nullptr;
    ZVTextField* m_nameTextField = nullptr;
    ZVTextField* m_parentTextField = nullptr;
    ZVTextField* m_phoneTextField = nullptr;
    ui::Label* m_hint = nullptr;
    bool m_saves = false;
    // The screen owns the page: a tap on it finds the screen alive.
    ZVContentLoad m_load{[this] { requestRelationAndMobile(); }};
};
