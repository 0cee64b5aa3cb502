// Script of the favorites pages the program writes: folders that open and close, the search
// box over all shortcuts, and opening every shortcut of a folder through the "fr-fava:"
// scheme. Every function tolerates a page without the elements it looks for.

var favState = { timer: 0, query: null, listMode: false, hits: [] };

var FAV_TEXT = {
  none: "\u898b\u3064\u304b\u308a\u307e\u305b\u3093",
  list: "\u691c\u7d22\u7d50\u679c\u3092\u30ea\u30b9\u30c8\u8868\u793a",
  box: "\u691c\u7d22\u7d50\u679c\u3092\u30dc\u30c3\u30af\u30b9\u8868\u793a",
  count: "\u4ef6"
};

function favById(id) {
  return id ? document.getElementById(id) : null;
}

// The folder row of an outline DIV: the link before it, past the line break.
function favFolderLink(menu) {
  for (var n = menu.previousSibling; n; n = n.previousSibling) {
    if (n.nodeType != 1)
      continue;
    if (n.tagName == "A")
      return n;
    if (n.tagName != "BR")
      return null;
  }
  return null;
}

function favShowFolder(menu, open) {
  menu.style.display = open ? "block" : "none";
  var link = favFolderLink(menu);
  var img = link ? link.getElementsByTagName("img")[0] : null;
  if (img && /(^|\/)folder(_open)?\.png$/.test(img.getAttribute("src") || ""))
    img.setAttribute("src", open ? "images/folder_open.png" : "images/folder.png");
}

function exMenu(id) {
  var menu = favById(id);
  if (!menu)
    return;
  var open = menu.style.display == "none";
  favShowFolder(menu, open);
  if (open && id == "treeMenu0") {
    var input = favSearchInput();
    if (input) {
      input.focus();
      input.select();
    }
  }
}

function exMenuAllView(open) {
  var divs = document.getElementsByTagName("div");
  for (var i = 0; i < divs.length; i++) {
    if (/^treeMenu[1-9][0-9]*$/.test(divs[i].id))
      favShowFolder(divs[i], open == 1);
  }
}

// Percent-encoded, with the separators left readable; the program decodes every escape.
function favEncodePath(path) {
  try {
    return encodeURIComponent(path).replace(/%2F/gi, "/").replace(/%3A/gi, ":");
  } catch (e) {
    return "";
  }
}

// The pane opens web addresses in tabs and "fr-fava:" folders all at once; the page itself
// stays.
function favOpen(url) {
  if (url)
    location.href = url;
}

function openfavall(path, name) {
  var encoded = favEncodePath(String(path == null ? "" : path));
  if (encoded)
    favOpen("fr-fava:" + encoded);
}

// --- the search box ----------------------------------------------------------------------------

function favSearchInput() {
  var form = document.forms["s"];
  return form && form.elements["text"] ? form.elements["text"] : null;
}

// Full-width letters, half-width kana, case and katakana against hiragana do not matter.
function favFold(text) {
  var s = String(text);
  if (s.normalize)
    s = s.normalize("NFKC");
  return s.toLowerCase().replace(/[\u30a1-\u30f6]/g, function (c) {
    return String.fromCharCode(c.charCodeAt(0) - 0x60);
  });
}

// The shortcut rows of the outline, in page order, with the folders they lie in.
function favShortcuts() {
  var rows = [];
  var links = document.getElementsByTagName("a");
  for (var i = 0; i < links.length; i++) {
    var a = links[i];
    var href = a.getAttribute("href");
    if (href == null || /^\s*javascript:/i.test(href) || href == "#")
      continue;
    if (a.parentNode && a.parentNode.className == "fav-results")
      continue;
    var folders = [];
    for (var p = a.parentNode; p && p.tagName; p = p.parentNode) {
      if (p.tagName == "DIV" && /^treeMenu[1-9][0-9]*$/.test(p.id)) {
        var link = favFolderLink(p);
        if (link)
          folders.unshift(link.textContent.replace(/^[\s\u3000]+|[\s\u3000]+$/g, ""));
      }
    }
    var name = a.textContent.replace(/^[\s\u3000]+|[\s\u3000]+$/g, "");
    rows.push({ name: name, url: href, folder: folders.join(" > "),
                key: favFold(name + " " + href) });
  }
  return rows;
}

function favFind(query) {
  var terms = favFold(query).split(/\s+/).filter(function (t) { return t; });
  if (!terms.length)
    return [];
  return favShortcuts().filter(function (row) {
    for (var i = 0; i < terms.length; i++) {
      if (row.key.indexOf(terms[i]) < 0)
        return false;
    }
    return true;
  });
}

function favTooltip(row) {
  return (row.folder ? row.folder + "\n" : "") + row.name + "\n" + row.url;
}

// A note and a link list of our own, right after the result box.
function favExtra(id, className) {
  var el = favById(id);
  var select = favById("selresult");
  if (!el && select && select.parentNode) {
    el = document.createElement("div");
    el.id = id;
    el.className = className;
    el.style.display = "none";
    select.parentNode.insertBefore(el, select.nextSibling);
  }
  return el;
}

function favRender() {
  var select = favById("selresult");
  var link = favById("list");
  var note = favExtra("favnote", "fav-note");
  var list = favExtra("favresults", "fav-results");
  var hits = favState.hits;
  var searched = favState.query != null && favState.query.replace(/[\s\u3000]+/g, "") != "";
  var showList = searched && hits.length > 0 && favState.listMode;
  var showBox = searched && hits.length > 0 && !favState.listMode;

  if (select) {
    select.options.length = 0;
    if (showBox) {
      for (var i = 0; i < hits.length; i++) {
        var option = new Option(hits[i].name || hits[i].url, hits[i].url);
        option.title = favTooltip(hits[i]);
        select.options.add(option);
      }
      select.size = Math.max(2, Math.min(hits.length, 8));
      select.selectedIndex = 0;
    }
    select.style.display = showBox ? "block" : "none";
  }
  if (list) {
    list.textContent = "";
    if (showList) {
      for (var j = 0; j < hits.length; j++) {
        var a = document.createElement("a");
        a.setAttribute("href", hits[j].url);
        a.title = favTooltip(hits[j]);
        var img = document.createElement("img");
        img.setAttribute("src", "images/iefile.png");
        img.setAttribute("align", "top");
        a.appendChild(img);
        a.appendChild(document.createTextNode(hits[j].name || hits[j].url));
        list.appendChild(a);
      }
    }
    list.style.display = showList ? "block" : "none";
  }
  if (link) {
    link.textContent = (favState.listMode ? FAV_TEXT.box : FAV_TEXT.list) +
        "\uff08" + hits.length + FAV_TEXT.count + "\uff09";
    link.style.display = searched && hits.length > 0 ? "block" : "none";
  }
  if (note) {
    note.textContent = FAV_TEXT.none;
    note.style.display = searched && hits.length == 0 ? "block" : "none";
  }
}

function showMenu() {
  clearTimeout(favState.timer);
  var input = favSearchInput();
  favState.query = input ? input.value : "";
  favState.hits = favFind(favState.query);
  favRender();
}

function getenterkey(e) {
  e = e || window.event;
  var key = e ? e.keyCode || e.which : 0;
  var input = favSearchInput();
  clearTimeout(favState.timer);
  if (key == 13) {
    showMenu();
  } else if (key == 27 && input) {
    input.value = "";
    showMenu();
  } else if (key == 40) {
    var select = favById("selresult");
    if (select && select.style.display != "none" && select.options.length) {
      select.focus();
      if (select.selectedIndex < 0)
        select.selectedIndex = 0;
    }
  } else if (!input || input.value != favState.query) {
    // while the user types: search after a short pause
    favState.timer = setTimeout(showMenu, 250);
  }
}

function preview() {
  favState.listMode = !favState.listMode;
  favRender();
}

function openwnd() {
  var select = favById("selresult");
  if (!select || select.selectedIndex < 0)
    return;
  favOpen(select.options[select.selectedIndex].value);
}

// Inner folder rows are written with a wide space after the picture; the picture's margin
// already keeps the name apart.
function favTidyFolderRows() {
  var links = document.getElementsByTagName("a");
  for (var i = 0; i < links.length; i++) {
    var href = links[i].getAttribute("href") || "";
    var img = links[i].firstChild;
    var text = img ? img.nextSibling : null;
    if (img && img.tagName == "IMG" && text && text.nodeType == 3 &&
        text.data.charAt(0) == "\u3000" && /^\s*javascript:exmenu\(/i.test(href))
      text.data = text.data.substring(1);
  }
}

// The two links that open and close all folders become two buttons side by side, which
// fit the narrowest pane.
function favTidyAllView() {
  var links = [];
  var all = document.getElementsByTagName("a");
  for (var i = 0; i < all.length; i++) {
    if (/^\s*javascript:exmenuallview\(/i.test(all[i].getAttribute("href") || ""))
      links.push(all[i]);
  }
  if (links.length != 2 || !links[0].parentNode || links[0].parentNode != links[1].parentNode)
    return;
  var bar = document.createElement("div");
  bar.className = "fav-allview";
  links[0].parentNode.insertBefore(bar, links[0]);
  var after = links[1].nextSibling;
  for (var n = bar.nextSibling; n && n != after; n = bar.nextSibling) {
    if (n.nodeType == 1 && n.tagName == "A") {
      n.textContent = n.textContent.replace(/^\u25a0/, "");
      bar.appendChild(n);
    } else {
      n.parentNode.removeChild(n);
    }
  }
  if (after && after.nodeType == 1 && after.tagName == "BR")
    after.parentNode.removeChild(after);
}

document.addEventListener("DOMContentLoaded", function () {
  favTidyFolderRows();
  favTidyAllView();
  var select = favById("selresult");
  if (select) {
    select.addEventListener("keydown", function (e) {
      if (e.keyCode == 13) {
        e.preventDefault();
        openwnd();
      } else if (e.keyCode == 38 && select.selectedIndex <= 0) {
        var input = favSearchInput();
        if (input) {
          e.preventDefault();
          input.focus();
        }
      }
    });
  }
});
