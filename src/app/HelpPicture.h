#pragma once
// One help picture: an SVG drawn at its own size from the top left, never
// stretched, on white where the widget is larger.
#include <QSvgRenderer>
#include <QWidget>

namespace ld {

class HelpPicture : public QWidget {
    Q_OBJECT
public:
    HelpPicture(const QString &resource, QWidget *parent = nullptr);
    QSize pictureSize() const { return m_renderer.defaultSize(); }
    const QString &resource() const { return m_resource; }
    bool isValid() const { return m_renderer.isValid(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_resource;
    QSvgRenderer m_renderer;
};

} // namespace ld
