#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace brenvola {

// Stands in for the desktop's file opener: records each request to open a
// local file (the window's log, the series window's record) instead of
// starting a viewer.
class LogRequestRecorder : public QObject {
    Q_OBJECT

public:
    LogRequestRecorder();
    ~LogRequestRecorder() override;

    const QList<QUrl>& requests() const { return requests_; }

public slots:
    void openFile(const QUrl& url) { requests_.append(url); }

private:
    QList<QUrl> requests_;
};

} // namespace brenvola
