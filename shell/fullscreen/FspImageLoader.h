#pragma once

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>

#include <functional>
#include <memory>

class MySinglePic;

// The preview's pictures, decoded on a queue of two threads at the size the view shows them and handed to the main
// thread without waiting. An item that went away meanwhile gives nothing; a loader destroyed first delivers nothing.
class FspImageLoader : public QObject {
    Q_OBJECT
public:
    explicit FspImageLoader(QObject* parent = nullptr);
    ~FspImageLoader() override;

    void load(const std::shared_ptr<MySinglePic>& pic, QSize pixels, std::function<void(QImage)> done);

private:
    QThreadPool m_pool;
};
