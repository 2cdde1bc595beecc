#pragma once

#include "app/errorbox.h"
#include "app/noticebox.h"
#include "app/tree.h"

#include <QLineEdit>
#include <QTest>

#include <array>
#include <memory>

// A fresh window for each test, shown as the user sees it. What the error box and the notice
// box would show is collected here instead of a modal box blocking the test.
class FormFixture
{
public:
    // With `active`, the window also takes the keyboard. False if it never showed.
    bool open(bool active = false)
    {
        m_boxes.clear();
        m_notices.clear();
        ErrorBox::setPresenter([this](const QString &, const QString &text) { m_boxes << text; });
        NoticeBox::setPresenter([this](const QString &, const QString &text) { m_notices << text; });
        m_form = std::make_unique<TForm1>();
        m_form->show();
        if (!active)
            return QTest::qWaitForWindowExposed(m_form.get());
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form.get());
    }

    void close()
    {
        m_form.reset();
        ErrorBox::setPresenter(nullptr);
        NoticeBox::setPresenter(nullptr);
    }

    TForm1 *form() const { return m_form.get(); }
    const QStringList &boxes() const { return m_boxes; }
    const QStringList &notices() const { return m_notices; }

private:
    std::unique_ptr<TForm1> m_form;
    QStringList m_boxes;
    QStringList m_notices;
};

inline std::array<QLineEdit *, 8> blinkOrderFields(const TForm1 &form)
{
    return { form.BL1, form.BL2, form.BL3, form.BL4, form.BL5, form.BL6, form.BL7, form.BL8 };
}
