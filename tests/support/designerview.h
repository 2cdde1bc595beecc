/*
 * Gives tests one object through which to build, inspect and operate the designer. Construction
 * runs in a fixed order: the window, the scroll area in it, the single controls, and last the
 * constructor body, which fills the arrays of toggles, spinners and blink order fields. Controls
 * are looked up once and kept as plain pointers into the window, so they must not be used after
 * the view is gone, whereas the parts are searched for again at each call. The widget calls go
 * either to the scroll area or to the window around it, which are one widget when the designer
 * stands alone.
 */
#pragma once

#include "controls/eagerbutton.h"
#include "controls/imagelist.h"
#include "controls/picturebox.h"
#include "controls/picturemenu.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "designer/designerwindow.h"
#include "designer/ledtogglebuttons.h"
#include "display/figureplayer.h"
#include "display/lamplayer.h"
#include "document/figuredocument.h"
#include "files/figureactions.h"
#include "playback/playbackcontrols.h"
#include "undo/figureundo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

// The designer window as the tests drive it: a new window, its controls found by their object
// names (as the original form named them) and its parts by their classes, never through the
// window's own class. With `inMainWindow`, the designer is the middle of the program's one
// window, with the show panel beside it.
class DesignerView
{
    // First, since the controls below are found in it as they are initialised.
    std::unique_ptr<QWidget> m_window;
    // Not owned: it is either m_window itself or a widget inside it. It stays declared after
    // m_window, from which it is initialised.
    QScrollArea *m_area;

public:
    // findChild looks only below a widget, never at the widget itself, so a designer that is its
    // own window is recognised by its name and cast, and only the main window is searched for it.
    explicit DesignerView(bool inMainWindow = false)
        : m_window(inMainWindow ? newMainWindow() : newDesignerWindow())
        , m_area(m_window->objectName() == QStringLiteral("Form1")
                         ? qobject_cast<QScrollArea *>(m_window.get())
                         : m_window->findChild<QScrollArea *>(QStringLiteral("Form1")))
    {
        Q_ASSERT(m_area);
        // Object names count from 1 and indexes from 0: toggles[0] is SpeedButton1 and spinners[9]
        // is UpDown10.
        for (int led = 0; led < LedCount; ++led)
            toggles[std::size_t(led)]
                    = named<SpeedButton>(QStringLiteral("SpeedButton%1").arg(led + 1));
        for (int spinner = 0; spinner < 10; ++spinner)
            spinners[std::size_t(spinner)]
                    = named<UpDown>(QStringLiteral("UpDown%1").arg(spinner + 1));
        for (int slot = 0; slot < SlotCount; ++slot)
            blinkOrder[std::size_t(slot)] = named<QLineEdit>(QStringLiteral("BL%1").arg(slot + 1));
    }

    // Searches from the top window, so it also works while the members below are being
    // initialised. A control that is missing or of another class stops a debug build with the name
    // that was asked for.
    template<typename T> T *named(const QString &name) const
    {
        T *found = m_window->findChild<T *>(name);
        Q_ASSERT_X(found, "DesignerView", qPrintable(name));
        return found;
    }
    // Finds by class alone, so it suits classes the window holds once; with several, the first one
    // found is returned.
    template<typename T> T *part() const
    {
        T *found = m_window->findChild<T *>();
        Q_ASSERT(found);
        return found;
    }

    // A control by its object name, or a spinner's arrow: "UpDown1 up", "UpDown1 down".
    QObject *control(const QString &path) const
    {
        // "UpDown1 up" splits into the spinner's name and the arrow; any second word other than
        // "up" gives the down arrow. A second word needs a name that belongs to an UpDown. An
        // unknown name gives null here, where named() would assert.
        const QStringList parts = path.split(' ');
        QObject *object = m_window->findChild<QWidget *>(parts[0]);
        if (object && parts.size() > 1) {
            auto *spinner = qobject_cast<UpDown *>(object);
            object = parts[1] == "up" ? spinner->upArrow() : spinner->downArrow();
        }
        return object;
    }

    // The designer itself, where a test needs the widget, and the window it is in.
    QScrollArea *window() const { return m_area; }
    // Differs from window() when the designer sits in the main window: this is then the main
    // window, and window() the scroll area inside it.
    QWidget *topWindow() const { return m_window.get(); }
    // Lets the view be passed where a QWidget pointer is expected; it stands for the scroll area,
    // not for the top window.
    operator QWidget *() const { return m_area; }

    // The controls.
    std::array<SpeedButton *, LedCount> toggles;
    std::array<UpDown *, 10> spinners;
    std::array<QLineEdit *, SlotCount> blinkOrder;
    LampLayer *PaintBox1 = named<LampLayer>("PaintBox1");
    PictureBox *Tree = named<PictureBox>("Tree");
    // References to the array's elements, not copies. They are bound before the constructor body
    // fills the array, and so show the pointers stored there later; plain pointers would have been
    // copied too early.
    SpeedButton *&SpeedButton1 = toggles[0], *&SpeedButton2 = toggles[1],
                *&SpeedButton3 = toggles[2], *&SpeedButton4 = toggles[3],
                *&SpeedButton5 = toggles[4], *&SpeedButton6 = toggles[5],
                *&SpeedButton7 = toggles[6], *&SpeedButton8 = toggles[7];
    QLineEdit *Edit1 = named<QLineEdit>("Edit1");
    QLineEdit *Edit2 = named<QLineEdit>("Edit2");
    QLineEdit *Nom = named<QLineEdit>("Nom");
    QLineEdit *&BL1 = blinkOrder[0], *&BL2 = blinkOrder[1], *&BL3 = blinkOrder[2],
              *&BL4 = blinkOrder[3], *&BL5 = blinkOrder[4], *&BL6 = blinkOrder[5],
              *&BL7 = blinkOrder[6], *&BL8 = blinkOrder[7];
    UpDown *&UpDown1 = spinners[0], *&UpDown2 = spinners[1], *&UpDown3 = spinners[2];
    QTextEdit *NB_Trames = named<QTextEdit>("NB_Trames");
    QTextEdit *MilliSec = named<QTextEdit>("MilliSec");
    QTextEdit *FigureType = named<QTextEdit>("FigureType");
    QTextEdit *ToogleLEd = named<QTextEdit>("ToogleLEd");
    QTextEdit *Memo1 = named<QTextEdit>("Memo1");
    QPushButton *Save = named<QPushButton>("Save");
    EagerButton *Test = named<EagerButton>("Test");
    QPushButton *Button1 = named<QPushButton>("Button1");
    // The same glyphs the toggles show.
    std::unique_ptr<ImageList> ImageList1 = std::make_unique<ImageList>(":/glyphs.png");

    // The parts.
    FigureDocument *document() const { return part<FigureDocument>(); }
    const FigureState &figure() const { return document()->figure(); }
    const LedPreview &preview() const { return *part<LedToggleButtons>()->preview(); }
    bool isPlaying() const { return part<FigurePlayer>()->isPlaying(); }
    FigureActions *figureActions() const { return part<FigureActions>(); }
    FigureUndo *figureUndo() const { return part<FigureUndo>(); }
    PlaybackControls *playbackControls() const { return part<PlaybackControls>(); }
    // Takes the route through the file actions, while loadFigure hands a figure straight to the
    // document without a file.
    void openFigureFile(const QString &path) const { figureActions()->openFigureFile(path); }
    void loadFigure(const NamedFigure &figure) const { document()->load(figure); }
    QMenu *pictureMenu() const { return part<PictureMenu>()->menu(); }
    const QList<QAction *> &pictureActions() const { return part<PictureMenu>()->actions(); }
    QAction *addPictureAction(const QString &text, const QKeySequence &shortcut,
                              std::function<void()> handler) const
    {
        return part<PictureMenu>()->addAction(text, shortcut, std::move(handler));
    }

    // What the tests ask of the window as a widget.
    template<typename T> T findChild(const QString &name = {}) const
    {
        // T is the pointer type here, as in QObject::findChild, and a missing child gives null, so
        // a test can check that something is absent.
        return m_window->findChild<T>(name);
    }
    template<typename T> QList<T> findChildren() const { return m_window->findChildren<T>(); }
    QWidget *viewport() const { return m_area->viewport(); }
    QWidget *widget() const { return m_area->widget(); }
    QScrollBar *horizontalScrollBar() const { return m_area->horizontalScrollBar(); }
    QScrollBar *verticalScrollBar() const { return m_area->verticalScrollBar(); }
    qreal devicePixelRatioF() const { return m_area->devicePixelRatioF(); }
    QString windowTitle() const { return m_area->windowTitle(); }
    // Sizes the designer's scroll area, even when a main window surrounds it.
    void resize(int width, int height) const { m_area->resize(width, height); }
    void repaint() const { m_area->repaint(); }
    // Closing, showing and activating concern the top window, since a designer inside the main
    // window is not a window of its own.
    bool close() const { return m_window->close(); }
    bool isVisible() const { return m_window->isVisible(); }
    void show() const { m_window->show(); }
    void activateWindow() const { m_window->activateWindow(); }
};
