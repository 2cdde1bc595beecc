#pragma once

#include "files/figurechooser.h"
#include "messages/errorbox.h"
#include "messages/noticebox.h"
#include "tests/support/designerview.h"

#include <QLineEdit>
#include <QTest>

#include <array>
#include <memory>
#include <optional>

// A fresh window for each test, shown as the user sees it. What the error box and the notice
// box would show is collected here instead of a modal box blocking the test, and so are the
// lists the figure chooser would offer, answered with a choice set beforehand.
class FormFixture
{
public:
    // With `active`, the window also takes the keyboard; with `inMainWindow`, the designer is
    // in the program's one window, beside the show panel. False if it never showed.
    bool open(bool active = false, bool inMainWindow = false)
    {
        m_boxes.clear();
        m_notices.clear();
        ErrorBox::setPresenter([this](const QString &, const QString &text) { m_boxes << text; });
        NoticeBox::setPresenter(
                [this](const QString &, const QString &text) { m_notices << text; });
        m_choices.clear();
        m_answer = std::nullopt;
        FigureChooser::setPresenter([this](const QString &source, const QStringList &entries) {
            m_choices << source + ": " + entries.join(" | ");
            return m_answer;
        });
        m_form = std::make_unique<DesignerView>(inMainWindow);
        m_form->show();
        if (!active)
            return QTest::qWaitForWindowExposed(m_form->window());
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form->window());
    }

    void close()
    {
        m_form.reset();
        ErrorBox::setPresenter(nullptr);
        NoticeBox::setPresenter(nullptr);
        FigureChooser::setPresenter(nullptr);
    }

    // The index the chooser answers with from now on; nothing stands for Cancel.
    void answerChooser(std::optional<std::size_t> answer) { m_answer = answer; }

    DesignerView *form() const { return m_form.get(); }
    const QStringList &boxes() const { return m_boxes; }
    const QStringList &notices() const { return m_notices; }
    // Each list the chooser was asked to show, as "SOURCE: ENTRY | ENTRY ...".
    const QStringList &choices() const { return m_choices; }

private:
    std::unique_ptr<DesignerView> m_form;
    QStringList m_boxes;
    QStringList m_notices;
    QStringList m_choices;
    std::optional<std::size_t> m_answer;
};

inline std::array<QLineEdit *, SlotCount> blinkOrderFields(const DesignerView &form)
{
    return form.blinkOrder;
}
