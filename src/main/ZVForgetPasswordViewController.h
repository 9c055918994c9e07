/*
 * Declares the password recovery menu. Its two rows and three lines are made in viewDidLoad and
 * stay null until then.
 */
#pragma once
#include "ViewController.h"

class ZVForgetPasswordTypeView;

// The first screen of password recovery: by SMS code or by e-mail.
class ZVForgetPasswordViewController : public ui::ViewController {
    Q_OBJECT
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ZVForgetPasswordTypeView* phoneRow() const { return m_phoneRow; }
    ZVForgetPasswordTypeView* emailRow() const { return m_emailRow; }
    // view1 sits at the top of the phone row, view2 separates the rows and view3 closes the e-mail
    // row.
    ui::View* view1() const { return m_view1; }
    ui::View* view2() const { return m_view2; }
    ui::View* view3() const { return m_view3; }

    void phoneAction();
    void emailAction();

private:
    ZVForgetPasswordTypeView* m_phoneRow = nullptr;
    ZVForgetPasswordTypeView* m_emailRow = nullptr;
    ui::View* m_view1 = nullptr;
    ui::View* m_view2 = nullptr;
    ui::View* m_view3 = nullptr;
};
