// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed routes, and a record of every request.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace ferulo::test {

struct HttpRequest {
    QByteArray method;
    QByteArray path;                        // with the query
    QHash<QByteArray, QByteArray> headers;  // names in lower case
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);

    bool start();
    // On another loopback address, e.g. 127.0.0.2 for a host name the engine maps there.
    bool start(const QHostAddress& address);
    quint16 port() const { return server_.serverPort(); }
    QUrl url(const QString& path) const;
    void route(const QByteArray& path, const HttpResponse& response);
    void route(const QByteArray& path, const QByteArray& html);

    const QList<HttpRequest>& requests() const { return requests_; }
    int requestCount(const QByteArray& path) const;
    void clearRequests() { requests_.clear(); }

signals:
    void requestServed(const QByteArray& path);

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    QHash<QByteArray, HttpResponse> routes_;
    QList<HttpRequest> requests_;
};

}  // namespace ferulo::test
