#pragma once
#include <QWidget>

#include "form/InterfaceLanguage.h"

class QScrollArea;
class QStackedWidget;

namespace ld {

class HelpPicture;

// The help window: one of three pictures at a time, in the window's language,
// scrolled where the screen is smaller than the picture; closing it (Esc too)
// only hides it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(InterfaceLanguage language = InterfaceLanguage::Chinese, QWidget *parent = nullptr);
    // Shows the window with picture 1..3, bringing it up if it is hidden.
    void showPicture(int picture);
    int picture() const { return m_picture; }

    static constexpr QSize ClientSize{972, 651};
    // The window's title, also the caption of the buttons that open it.
    static QString title();

signals:
    // The operator closed the window (it is hidden, not destroyed).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPictures();
    void fitToScreen();
    void followLateFrame();

    InterfaceLanguage m_language;
    QScrollArea *m_scroll = nullptr;
    QStackedWidget *m_pages = nullptr; // with the pictures, built when first shown
    HelpPicture *m_images[3] = {};
    int m_picture = 0;
    QSize m_fittedFrame; // the frame fitToScreen counted
};

} // namespace ld
