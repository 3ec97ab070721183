#pragma once

#include <QColor>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QEventLoop;

enum class BorderStyle {
    None,       // no frame, no title bar
    Dialog,     // fixed frame, title bar with the close box only
    ToolWindow, // thin fixed frame, small title bar with the close box only
    Sizeable,   // resizable frame, title bar with the close box only
};

enum class Placement {
    Designed,       // at its designed place
    MainFormCentre, // centred over the main window at its first showing, then where it was left
    DesktopCentre,  // centred on the whole desktop at its first showing, then where it was left
};

// How a window is designed: what its constructor hands to TForm.
struct FormDesign {
    QString caption = {};
    BorderStyle border = BorderStyle::Sizeable;
    Placement placement = Placement::Designed;
    QPoint place = {}; // the outer top-left corner on the screen, for Placement::Designed
    QSize clientSize = {};
    QColor colour = {}; // clNone (invalid) paints no background
    bool maximised = false;
    bool stayOnTop = false;
    QString icon = {}; // the window icon, one of the program's own pictures
};

// A window of the shell. It lives hidden from start-up to exit and is shown modally or
// modelessly; closing it only hides it, except for the main window, whose closing ends the
// program. Each window class sets its design in its constructor.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(const FormDesign& design);

    // Shows the window and returns once it has closed again, with its modal result. Fails with
    // "Cannot make a visible window modal" when it is visible, disabled or already modal.
    int ShowModal();
    // Shows the window and brings it to the front; the caller goes on at once.
    void Show();
    // Ends the window's showing. During a modal showing this only sets the modal result to 2;
    // the modal loop then runs the close handler once the calling handler has returned.
    void Close();
    // Makes the window invisible without running its close handler.
    void Hide() { hide(); }
    // The window leaves the screen, iconified, and with it its place above the others; the window
    // manager passes the activation on. Nothing when it is minimised already.
    void Minimize();
    // The window comes back from its icon, over the whole screen when designed so, else maximised,
    // and takes its place above the others again when designed so, active, and nothing is modal.
    void Maximize();

    bool isModalShowing() const { return modalShowing_; }
    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a modal showing once the current handler has returned.
    void setModalResult(int result);

    QString Caption() const { return windowTitle(); }
    // The window's colour; clNone (invalid) paints no background of its own.
    QColor Color() const { return colour_; }
    void setColour(const QColor& colour);
    BorderStyle borderStyle() const { return border_; }
    bool designedStayOnTop() const { return stayOnTop_; }
    // Switches the always-on-top place on and off without re-creating the window.
    void setEffectiveStayOnTop(bool onTop);
    // The window's own right-click menu, opened over it and over each control without one.
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

protected:
    friend class TApplication;

    // The window's handlers; each window overrides those it binds.
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}

    // Every window is designed in "MS Sans Serif", 11 pixels high, in the window-text colour.
    void setDesignFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false,
                       const QColor& colour = Qt::black);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showAndRaise();
    void placeForFirstShowing();
    static Qt::WindowFlags flagsFor(BorderStyle border, bool onTop);

    BorderStyle border_;
    Placement placement_;
    bool maximised_;
    bool stayOnTop_;
    QColor colour_;
    bool shownBefore_ = false;
    bool modalShowing_ = false;
    int modalResult_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    QPointer<QMenu> popupMenu_;
    bool askingBeneath_ = false;
};
