#include "ui/tab/page_scripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ferulo::ui::page_scripts {

namespace {
// Lives in the program's world of the document, so a new document never has it.
const QString kMarkName = QStringLiteral("window.__feruloPageEdit");
}  // namespace

QString Literal(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString ReadBody(int mark) {
    // A frameset document answers its <frameset> as document.body.
    return QStringLiteral(
               "(function(){var b=document.body;if(!b||b.localName!=='body')return null;"
               "%1=%2;return b.innerHTML;})()")
        .arg(kMarkName)
        .arg(mark);
}

QString PutBody(int mark, const QString& html) {
    return QStringLiteral(
               "(function(){var b=document.body;if(%1!==%2||!b)return false;"
               "b.innerHTML=%3;return true;})()")
        .arg(kMarkName)
        .arg(mark)
        .arg(Literal(html));
}

QString ReadSelection(SelectionAs as) {
    const QString serialise =
        as == SelectionAs::Html ? QStringLiteral(
                                      "var d=doc.createElement('div');"
                                      "for(var i=0;i<s.rangeCount;i++)d.appendChild(s.getRangeAt(i)"
                                      ".cloneContents());return d.innerHTML.trim();")
                                : QStringLiteral("return s.toString().trim();");
    return QStringLiteral(
               "(function(){function read(doc){var s=doc.getSelection();"
               "if(!s||s.rangeCount===0||s.isCollapsed)return '';%1}"
               "var t=read(document);"
               // Reading a cross-origin frame's document throws: that frame is skipped.
               "for(var i=0;!t&&i<frames.length;i++){try{t=read(frames[i].document);}"
               "catch(e){}}return t;})()")
        .arg(serialise);
}

}  // namespace ferulo::ui::page_scripts
