#pragma once
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "ViewController.h"

// "关于": the logo, name, slogan and version of the app, with the service agreement and the
// privacy statement a tap away.
class ZVMyAboutViewController : public ui::ViewController {
    Q_OBJECT
public:
    // The buttons' tags.
    static constexpr int kServiceTag = 1;
    static constexpr int kPrivacyTag = 2;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Opens the document of the button's tag.
    void buttonClick(int tag);
    // The help server's address of the document of a tag, with the title it is shown under.
    static QString documentTitle(int tag);
    static QString documentURL(int tag);

    ui::Button* serviceButton() const { return m_serviceButton; }
    ui::Button* privacyButton() const { return m_privacyButton; }
    ui::Label* versionLabel() const { return m_versionLabel; }
    ui::Label* nameLabel() const { return m_nameLabel; }

private:
    void addSubView();
    ui::Button* makeDocumentButton(const QString& title, int tag);

    ui::Label* m_versionLabel = nullptr;
    ui::Button* m_serviceButton = nullptr;
    ui::Button* m_privacyButton = nullptr;
    ui::ImageView* m_logo = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::Label* m_sloganLabel = nullptr;
};
