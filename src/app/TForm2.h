#pragma once
#include <QWidget>

// The help window: one of three pictures at a time; closing it only hides it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    // Shows the window with picture 1..3.
    void showPicture(int picture);
    int picture() const { return m_picture; }

private:
    int m_picture = 0;
};
