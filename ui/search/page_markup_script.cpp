#include "ui/search/page_markup_script.h"

#include <QJsonDocument>

namespace ferulo::ui {

namespace {
// The page's text as one string: runs of blanks become one space, and a line break stands
// between blocks, so a hit may cross inline elements but never runs from one block into the
// next. Every character knows its text node and offset.
const char kLibrary[] = R"JS(function (args) {
  'use strict';
  var SKIP = {SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, TEXTAREA: 1, SELECT: 1};
  var BREAKS = {BR: 1, IMG: 1, IFRAME: 1, HR: 1, INPUT: 1};
  var BLOCK = /^(ADDRESS|ARTICLE|ASIDE|BLOCKQUOTE|BODY|CAPTION|CENTER|DD|DETAILS|DIV|DL|DT|FIELDSET|FIGCAPTION|FIGURE|FOOTER|FORM|H[1-6]|HEADER|LI|MAIN|NAV|OL|P|PRE|SECTION|SUMMARY|TABLE|TBODY|TD|TFOOT|TH|THEAD|TR|UL)$/;

  function bodyOf(doc) {
    var body = doc && doc.body;
    return body && body.nodeName !== 'FRAMESET' ? body : null;
  }
  function framesOf(doc) {
    var list = [];
    var win = doc.defaultView;
    for (var i = 0; win && i < win.frames.length; i++) {
      try { list.push(win.frames[i].document); } catch (e) { list.push(null); }
    }
    return list;
  }
  function lower(s) {
    var l = s.toLowerCase();
    if (l.length === s.length) return l;
    var out = '';
    for (var i = 0; i < s.length; i++) {
      var c = s[i].toLowerCase();
      out += c.length === 1 ? c : s[i];
    }
    return out;
  }
  function normalized(s) { return lower(s).replace(/[ \t\n\r\f\u00a0]+/g, ' '); }

  function textModel(doc, root) {
    var nodes = [];
    var total = 0;
    // A plain walk: asking a filter function at every node costs more than the walk itself.
    for (var n = root.firstChild; n;) {
      var descend = false;
      if (n.nodeType === 3) {
        nodes.push(n);
        total += n.data.length + 1;
      } else if (n.nodeType === 1) {
        if (BREAKS[n.nodeName]) {
          nodes.push(n);
          total += 1;
        } else if (!SKIP[n.nodeName] && n.firstChild) {
          descend = true;
        }
      }
      if (descend) { n = n.firstChild; continue; }
      while (n !== root && !n.nextSibling) n = n.parentNode;
      if (n === root) break;
      n = n.nextSibling;
    }
    var blockCache = new Map();
    function blockOf(el) {
      var chain = [];
      var found = null;
      for (var p = el; p; p = p.parentElement) {
        if (blockCache.has(p)) { found = blockCache.get(p); break; }
        chain.push(p);
        if (BLOCK.test(p.nodeName)) { found = p; break; }
      }
      for (var i = 0; i < chain.length; i++) blockCache.set(chain[i], found);
      return found;
    }
    var codes = new Uint16Array(total);
    var nodeOf = new Int32Array(total);
    var offsetOf = new Int32Array(total);
    var length = 0;
    var blank = true;
    var block;
    function separate() {
      if (length > 0 && codes[length - 1] !== 10) {
        codes[length] = 10;
        nodeOf[length] = -1;
        length++;
      }
      blank = true;
    }
    for (var k = 0; k < nodes.length; k++) {
      var node = nodes[k];
      if (node.nodeType !== 3) { separate(); continue; }
      var b = blockOf(node.parentElement);
      if (b !== block) { separate(); block = b; }
      var data = lower(node.data);
      for (var i = 0; i < data.length; i++) {
        var code = data.charCodeAt(i);
        if (code === 32 || code === 9 || code === 10 || code === 13 || code === 12 ||
            code === 160) {
          if (blank) continue;
          code = 32;
          blank = true;
        } else {
          blank = false;
        }
        codes[length] = code;
        nodeOf[length] = k;
        offsetOf[length] = i;
        length++;
      }
    }
    var text = new TextDecoder('utf-16le').decode(codes.subarray(0, length));
    return {text: text, nodes: nodes, nodeOf: nodeOf, offsetOf: offsetOf};
  }

  // The hit [start, end) of the text as pieces of text nodes: [node, from, to].
  function pieces(model, start, end) {
    var list = [];
    for (var i = start; i < end; i++) {
      var node = model.nodes[model.nodeOf[i]];
      var last = list[list.length - 1];
      if (last && last[0] === node) last[2] = model.offsetOf[i] + 1;
      else list.push([node, model.offsetOf[i], model.offsetOf[i] + 1]);
    }
    return list;
  }
  function rangeOf(doc, parts) {
    var range = doc.createRange();
    range.setStart(parts[0][0], parts[0][1]);
    var last = parts[parts.length - 1];
    range.setEnd(last[0], last[2]);
    return range;
  }
  function show(doc, range, select) {
    var el = range.startContainer.nodeType === 3 ? range.startContainer.parentElement
                                                 : range.startContainer;
    if (el && el.scrollIntoView) el.scrollIntoView({block: 'center', inline: 'nearest'});
    if (select) {
      window.feruloSelections = (window.feruloSelections || 0) + 1;
      var selection = doc.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
    }
  }

  function removeMarkers(doc, id) {
    var found = doc.querySelectorAll('span[id="' + CSS.escape(id) + '"]');
    if (!found.length) return;
    var parents = new Set();
    for (var i = 0; i < found.length; i++) {
      var span = found[i];
      var parent = span.parentNode;
      while (span.firstChild) parent.insertBefore(span.firstChild, span);
      parent.removeChild(span);
      parents.add(parent);
    }
    parents.forEach(function (p) { p.normalize(); });
  }

  function highlight(doc, hits, contexts) {
    removeMarkers(doc, 'CHtmlView_Search');
    var body = bodyOf(doc);
    if (!body) {
      var frames = framesOf(doc);
      for (var f = 0; f < frames.length; f++) {
        if (!frames[f]) continue;
        try { highlight(frames[f], hits, contexts); } catch (e) {}
      }
      return;
    }
    var model = textModel(doc, body);
    var needle = normalized(args.text);
    var found = [];
    for (var at = model.text.indexOf(needle); at >= 0;
         at = model.text.indexOf(needle, at + needle.length)) {
      found.push(pieces(model, at, at + needle.length));
    }
    // Read before the page changes: the texts are laid out once.
    var texts = new Map();
    for (var h = 0; h < found.length; h++) {
      var parts = found[h];
      var parent = parts.length === 1 ? parts[0][0].parentElement
                                      : rangeOf(doc, parts).commonAncestorContainer;
      if (parent.nodeType !== 1) parent = parent.parentElement;
      if (parent.nodeName === 'BODY') { contexts.push(null); continue; }
      // Blanks go and 60 characters are plenty for a line cut at 50 bytes.
      if (!texts.has(parent))
        texts.set(parent, (parent.innerText || '').replace(/[\r\n\t ]+/g, '').slice(0, 60));
      contexts.push(texts.get(parent));
    }
    // Last hit first, so that splitting a text node never moves a hit still to come.
    var lastMarkers = [];
    for (var k = found.length - 1; k >= 0; k--) {
      var ps = found[k];
      for (var p = ps.length - 1; p >= 0; p--) {
        var node = ps[p][0], from = ps[p][1], to = ps[p][2];
        var middle = from > 0 ? node.splitText(from) : node;
        if (to - from < middle.length) middle.splitText(to - from);
        var span = doc.createElement('span');
        span.id = args.id;
        span.setAttribute('style', args.style);
        middle.parentNode.insertBefore(span, middle);
        span.appendChild(middle);
        if (args.text === ' ') middle.data = '\u00a0';
        if (k === found.length - 1) lastMarkers.unshift(span);
      }
    }
    if (lastMarkers.length) {
      var range = doc.createRange();
      range.setStartBefore(lastMarkers[0]);
      range.setEndAfter(lastMarkers[lastMarkers.length - 1]);
      // After the answer: scrolling lays out the whole marked page, which the count need not
      // wait for. A step through the hits made meanwhile keeps its selection.
      var selections = window.feruloSelections || 0;
      setTimeout(function () {
        show(doc, range, (window.feruloSelections || 0) === selections);
      }, 0);
    }
    hits.count += found.length;
  }

  // Steps through the hits of one document; null when there is none in that direction.
  function findIn(doc, word, forward, mark) {
    var body = bodyOf(doc);
    if (!body) return null;
    var model = textModel(doc, body);
    var at;
    if (forward) at = model.text.indexOf(word, mark ? mark.start + 1 : 0);
    else at = mark ? (mark.start > 0 ? model.text.lastIndexOf(word, mark.start - 1) : -1)
                   : model.text.lastIndexOf(word);
    if (at < 0) {
      doc.getSelection().removeAllRanges();
      return null;
    }
    show(doc, rangeOf(doc, pieces(model, at, at + word.length)), args.select);
    return at;
  }

  function find() {
    var word = normalized(args.word);
    if (!word) return {hit: false};
    var docs = [];
    if (bodyOf(document)) docs.push({index: -1, doc: document});
    var frames = framesOf(document);
    for (var f = 0; f < frames.length; f++) docs.push({index: f, doc: frames[f]});
    var current = -1;
    for (var d = 0; d < docs.length; d++) {
      if (docs[d].index === args.doc && args.start !== null) current = d;
    }
    var order = [];
    if (current >= 0) {
      order.push({at: current, mark: {start: args.start}});
      for (var i = 1; i < docs.length; i++) {
        var next = args.forward ? current + i : current - i;
        if (next < 0 || next >= docs.length) break;
        order.push({at: next, mark: null});
      }
    } else {
      for (var j = 0; j < docs.length; j++)
        order.push({at: args.forward ? j : docs.length - 1 - j, mark: null});
    }
    for (var o = 0; o < order.length; o++) {
      var entry = docs[order[o].at];
      if (!entry.doc) continue;
      try {
        var at = findIn(entry.doc, word, args.forward, order[o].mark);
        if (at !== null) return {hit: true, doc: entry.index, start: at};
      } catch (e) {}
    }
    return {hit: false};
  }

  function comments(doc) {
    var body = bodyOf(doc);
    if (!body) {
      var frames = framesOf(doc);
      for (var f = 0; f < frames.length; f++) {
        if (!frames[f]) continue;
        try { comments(frames[f]); } catch (e) {}
      }
      return;
    }
    var opening = "<span id='" + args.id + "' style='" + args.style + "'>&lt;!--";
    var html = body.innerHTML;
    var shown = html.split('<!--').join(opening).split('-->').join('--&gt;</span>');
    if (shown !== html) body.innerHTML = shown;
  }

  try {
    if (args.op === 'highlight') {
      var hits = {count: 0};
      var contexts = [];
      highlight(document, hits, contexts);
      return JSON.stringify({count: hits.count, contexts: contexts});
    }
    if (args.op === 'find') return JSON.stringify(find());
    if (args.op === 'comments') { comments(document); return JSON.stringify({count: 0}); }
  } catch (e) {
    return JSON.stringify({count: -1, error: String(e)});
  }
  return JSON.stringify({count: -1});
})JS";
}  // namespace

QString PageMarkupCall(const QJsonObject& args) {
    const QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return QStringLiteral("(") + QString::fromUtf8(kLibrary) + QStringLiteral(")(") + json +
           QStringLiteral(")");
}

}  // namespace ferulo::ui
