/*
 * Answers HTTP requests from a table of fixed routes and records each one. A new connection gets
 * its socket wired to serve, which gathers bytes until a request is complete, stores it, writes
 * the response and then emits requestServed. Everything runs on the event loop, so a test must
 * keep that turning while it waits for an answer.
 */
#include "support/http_server.h"

#include <QTcpSocket>

namespace ferulo::test {

HttpServer::HttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool HttpServer::start() {
    return start(QHostAddress::LocalHost);
}

bool HttpServer::start(const QHostAddress& address) {
    // Port 0 lets the system choose a free port; url and port give the right number only after
    // this has succeeded.
    return server_.listen(address, 0);
}

QUrl HttpServer::url(const QString& path) const {
    // The host is fixed, whatever address start was given.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void HttpServer::route(const QByteArray& path, const HttpResponse& response) {
    routes_.insert(path, response);
}

void HttpServer::route(const QByteArray& path, const QByteArray& html) {
    HttpResponse response;
    response.body = html;
    routes_.insert(path, response);
}

int HttpServer::requestCount(const QByteArray& path) const {
    int n = 0;
    // The path must match whole, query included: a request for /a?x=1 does not count for /a.
    for (const HttpRequest& r : requests_)
        n += r.path == path ? 1 : 0;
    return n;
}

void HttpServer::serve(QTcpSocket* socket) {
    // A request may arrive in pieces, so the unfinished rest is kept as a property of the socket
    // between calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        HttpRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        int contentLength = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            request.headers.insert(name, lines[i].mid(colon + 1).trimmed());
            if (name == "content-length")
                contentLength = lines[i].mid(colon + 1).trimmed().toInt();
        }
        // The 4 is the blank line's \r\n\r\n. With end at 100 and a Content-Length of 20, the
        // request is complete at 124 bytes; until then nothing is removed or recorded.
        if (buffer.size() < end + 4 + contentLength)
            break;
        // What remains may be the start of the next request on the same connection, which the loop
        // then takes up.
        buffer.remove(0, end + 4 + contentLength);
        requests_.append(request);

        QByteArray routePath = request.path;
        // A route with the query wins; otherwise /a?x=1 is served as /a. A path with neither gets
        // the 404.
        if (!routes_.contains(routePath))
            routePath = routePath.left(routePath.indexOf('?'));
        HttpResponse response =
            routes_.value(routePath, HttpResponse{404, "text/plain", "not found", {}});
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
        head += "Content-Type: " + response.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        bool hasCacheHeader = false;
        for (const auto& [name, value] : response.headers) {
            head += name + ": " + value + "\r\n";
            hasCacheHeader = hasCacheHeader || name.toLower() == "cache-control";
        }
        // Unless a route sets its own caching, the engine must ask again on each load, which keeps
        // the request counts meaningful.
        if (!hasCacheHeader)
            head += "Cache-Control: no-store\r\n";
        head += "\r\n";
        socket->write(head + response.body);
        emit requestServed(request.path);
        if (request.headers.value("connection").toLower() == "close") {
            socket->disconnectFromHost();
            return;
        }
    }
    socket->setProperty("buffer", buffer);
}

}  // namespace ferulo::test
