/*
 * Reads a page, its frames and its selection with one script and turns the answer into plain data.
 * The script returns JSON text, ReadAnswer() parses it and ReadDocument() builds the tree, calling
 * itself for each frame. PendingSnapshot sits between engine and caller: the script's answer and
 * the engine's destruction both end in finish(), and the first to arrive decides the result. No
 * time limit is set here, so a caller that cannot wait for a silent page needs its own.
 */
#include "ui/plugins/page_snapshot.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <memory>
#include <utility>

#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

namespace {

// One document as {url, baseUrl, title, hasBody, elements, frames, selectionHtml,
// selectionText}; a frame that cannot be read (another origin) as null. A page may have tens of
// thousands of elements, so they come as one flat list of four values each: kind, url, raw,
// text. A link's text is its textContent (innerText would lay the page out), its white space
// collapsed on this side, where that is quicker.
const char kSnapshotScript[] = R"JS((function () {
  'use strict';
  var HTML = 'http://www.w3.org/1999/xhtml';

  function linkAround(node) {
    for (; node; node = node.parentNode) {
      if (node.localName === 'a' && node.namespaceURI === HTML) return node;
    }
    return null;
  }
  function selectionOf(doc) {
    var s = doc.getSelection();
    if (!s || s.rangeCount === 0 || s.isCollapsed) return ['', ''];
    var box = doc.createElement('div');
    for (var i = 0; i < s.rangeCount; i++) {
      var range = s.getRangeAt(i);
      var part = range.cloneContents();
      // A selection inside one link's text would come without the link's tag.
      var link = linkAround(range.commonAncestorContainer);
      if (link) {
        var shell = link.cloneNode(false);
        shell.appendChild(part);
        part = shell;
      }
      box.appendChild(part);
    }
    return [box.innerHTML, s.toString()];
  }
  // The kinds by interface, which asks the element nothing: an SVG <a> is no link of the page's.
  function elementsOf(doc, win) {
    var A = win.HTMLAnchorElement, AREA = win.HTMLAreaElement, IMG = win.HTMLImageElement;
    var found = doc.querySelectorAll('a,area,img');
    var list = [];
    for (var i = 0; i < found.length; i++) {
      var e = found[i];
      if (e instanceof A)
        list.push(1, e.href, e.getAttribute('href'), e.textContent);
      else if (e instanceof AREA)
        list.push(2, e.href, e.getAttribute('href'), e.alt);
      else if (e instanceof IMG)
        list.push(3, e.src, e.getAttribute('src'), e.alt);
    }
    return list;
  }
  function read(doc, win) {
    var frames = [];
    for (var i = 0; i < win.frames.length; i++) {
      var frame = null;
      try {
        var child = win.frames[i];
        var childDoc = child.document;  // throws for another origin
        frame = childDoc ? read(childDoc, child) : null;
      } catch (e) {
        frame = null;
      }
      frames.push(frame);
    }
    var body = doc.body;
    var selection = selectionOf(doc);
    return {
      url: doc.URL,
      baseUrl: doc.baseURI,
      title: doc.title,
      // A frameset document answers its <frameset> as its body.
      hasBody: !!body && body.localName !== 'frameset',
      elements: elementsOf(doc, win),
      frames: frames,
      selectionHtml: selection[0],
      selectionText: selection[1]
    };
  }
  try {
    return JSON.stringify(read(document, window));
  } catch (e) {
    return null;
  }
})())JS";

// A value that is missing, null or not a string gives an empty text.
std::string Utf8(const QJsonValue& value) {
    return value.toString().toStdString();
}

// Anything but an object gives nullopt, which is how the script's null for an unreadable frame
// arrives here.
std::optional<plugins::DocumentData> ReadDocument(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    plugins::DocumentData document;
    document.url = Utf8(object.value(QLatin1String("url")));
    document.baseUrl = Utf8(object.value(QLatin1String("baseUrl")));
    document.title = Utf8(object.value(QLatin1String("title")));
    document.hasBody = object.value(QLatin1String("hasBody")).toBool();
    document.selectionHtml = Utf8(object.value(QLatin1String("selectionHtml")));
    document.selectionText = Utf8(object.value(QLatin1String("selectionText")));

    const QJsonArray elements = object.value(QLatin1String("elements")).toArray();
    document.elements.reserve(elements.size() / 4);
    // Takes four values at a time and ignores an incomplete group at the end: 8 values give two
    // elements, 7 give one.
    for (qsizetype i = 0; i + 3 < elements.size(); i += 4) {
        const int kind = elements.at(i).toInt();
        // A kind that is not a number reads as 0 and is skipped with the others outside the range.
        // The test has to come before the cast to the enum.
        if (kind < FERULO_ELEMENT_A || kind > FERULO_ELEMENT_IMG)
            continue;
        plugins::ElementData element;
        element.kind = static_cast<FeruloElementKind>(kind);
        element.url = Utf8(elements.at(i + 1));
        // The script sends null when the attribute is absent. raw is then left unset, while an
        // attribute that is present but empty is still assigned.
        if (elements.at(i + 2).isString())
            element.raw = Utf8(elements.at(i + 2));
        const QString text = elements.at(i + 3).toString();
        // Only link text is collapsed, so a link broken over two lines as "Read", line break,
        // spaces, "more" becomes "Read more". The alt texts of areas and images stay as written.
        element.text = (kind == FERULO_ELEMENT_A ? text.simplified() : text).toStdString();
        document.elements.push_back(std::move(element));
    }
    // An unreadable frame is added as nullopt rather than left out, so the positions still match
    // the page's own frame order.
    for (const QJsonValue& frame : object.value(QLatin1String("frames")).toArray())
        document.frames.push_back(ReadDocument(frame));
    return document;
}

std::optional<plugins::DocumentData> ReadAnswer(const QVariant& answer) {
    // The script returns null when reading the top document throws, so an answer that is not a
    // string means there is no snapshot.
    if (answer.typeId() != QMetaType::QString)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(answer.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return ReadDocument(json.object());
}

using Done = std::function<void(std::optional<plugins::DocumentData>)>;

// The one call of `done`, put off to the event loop: the engine may answer while it is being
// deleted, and the caller's code should not run inside that.
class PendingSnapshot {
public:
    explicit PendingSnapshot(Done done) : done_(std::move(done)) {}

    // The connection's lambda holds a reference to this object, which keeps it alive until the
    // engine answers or is destroyed. finish() cuts the connection and so lets that reference go.
    void watch(BrowserEngine* engine, const std::shared_ptr<PendingSnapshot>& self) {
        engineGone_ =
            QObject::connect(engine, &QObject::destroyed, [self] { self->finish(std::nullopt); });
    }

    // May be called more than once; only the first call has an effect, as done_ is empty
    // afterwards.
    void finish(std::optional<plugins::DocumentData> snapshot) {
        if (!done_)
            return;
        QObject::disconnect(engineGone_);
        // The application object is the receiver because the engine may be in the middle of its
        // destruction and cannot carry the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done = std::move(done_), snapshot = std::move(snapshot)]() mutable {
                done(std::move(snapshot));
            },
            Qt::QueuedConnection);
        // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand for
        // the test at the top to hold.
        done_ = nullptr;
    }

private:
    // Empty once the result has been handed on.
    Done done_;
    QMetaObject::Connection engineGone_;
};

}  // namespace

void TakePageSnapshot(BrowserEngine* engine, Done done) {
    auto pending = std::make_shared<PendingSnapshot>(std::move(done));
    // Even without an engine the result goes through finish(), so the caller is never called back
    // from inside this function.
    if (!engine) {
        pending->finish(std::nullopt);
        return;
    }
    // Connected before the script starts, so that an answer given during the call already finds
    // the connection to cut.
    pending->watch(engine, pending);
    engine->RunProgramScript(QString::fromUtf8(kSnapshotScript), [pending](const QVariant& answer) {
        pending->finish(ReadAnswer(answer));
    });
}

}  // namespace ferulo::ui
