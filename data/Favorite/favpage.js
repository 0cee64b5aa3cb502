// Shared by the delivered pages of the Favorite window.
//
// What the user types or picks is copied into the page's own markup as it changes: a popup
// saves its page's markup when it closes, and this is how the form shows it again next time.
//
// favSubmit(form) sends a search form as a plain address: only fields that hold something,
// no empty parameters. A choice named "fp-site" (radio buttons or a list) picks the address;
// its data-q attribute renames the search field (class "fp-q", which must not be empty) and
// data-extra adds fixed parameters. Fields of class "fp-nojs" are only for the form sent
// without script, which still works as an ordinary GET form.

function favKeep(el) {
  if (!el || !el.tagName)
    return;
  var tag = el.tagName;
  if (tag == "TEXTAREA") {
    el.textContent = el.value;
  } else if (tag == "SELECT") {
    for (var i = 0; i < el.options.length; i++) {
      if (el.options[i].selected)
        el.options[i].setAttribute("selected", "selected");
      else
        el.options[i].removeAttribute("selected");
    }
  } else if (tag == "INPUT") {
    var type = (el.getAttribute("type") || "text").toLowerCase();
    if (type == "radio" && el.form && el.name) {
      var group = el.form.querySelectorAll("input[type=radio]");
      for (var j = 0; j < group.length; j++) {
        if (group[j].name == el.name)
          favKeepCheck(group[j]);
      }
    } else if (type == "checkbox" || type == "radio") {
      favKeepCheck(el);
    } else if (type != "hidden" && type != "submit" && type != "button" && type != "image") {
      el.setAttribute("value", el.value);
    }
  }
}

function favKeepCheck(el) {
  if (el.checked)
    el.setAttribute("checked", "checked");
  else
    el.removeAttribute("checked");
}

document.addEventListener("input", function (e) { favKeep(e.target); }, true);
document.addEventListener("change", function (e) { favKeep(e.target); }, true);

function favHasClass(el, name) {
  return (" " + el.className + " ").indexOf(" " + name + " ") >= 0;
}

function favEncode(text) {
  try {
    return encodeURIComponent(text);
  } catch (e) {
    return "";
  }
}

// Web addresses asked for in the pane open in a tab; the pane keeps its page.
function favGo(url) {
  location.href = url;
}

// The chosen element of the "fp-site" choice, or null.
function favSite(form) {
  var site = form.elements["fp-site"];
  if (!site)
    return null;
  if (site.tagName == "SELECT")
    return site.selectedIndex >= 0 ? site.options[site.selectedIndex] : null;
  if (site.length === undefined)
    return site.checked ? site : null;
  for (var i = 0; i < site.length; i++) {
    if (site[i].checked)
      return site[i];
  }
  return null;
}

function favSubmit(form) {
  try {
    var site = favSite(form);
    var action = site ? site.value : form.getAttribute("action");
    var qName = site ? site.getAttribute("data-q") : null;
    var params = [];
    var missing = null;
    for (var i = 0; i < form.elements.length; i++) {
      var el = form.elements[i];
      var type = (el.getAttribute("type") || "").toLowerCase();
      if (!el.name || el.disabled || el.name.indexOf("fp-") == 0 || el.tagName == "BUTTON" ||
          favHasClass(el, "fp-nojs") ||
          type == "submit" || type == "image" || type == "button" ||
          ((type == "checkbox" || type == "radio") && !el.checked))
        continue;
      var value = el.value.replace(/^[\s\u3000]+|[\s\u3000]+$/g, "");
      var isQuery = favHasClass(el, "fp-q");
      if (!value) {
        if (isQuery && !missing)
          missing = el;
        continue;
      }
      params.push(favEncode(isQuery && qName ? qName : el.name) + "=" + favEncode(value));
    }
    if (missing) {
      missing.focus();
      return false;
    }
    var extra = site ? site.getAttribute("data-extra") : null;
    if (extra)
      params.push(extra);
    favGo(action + (action.indexOf("?") < 0 ? "?" : "&") + params.join("&"));
  } catch (e) {
    return true;  // let the form go as it is
  }
  return false;
}

// The first field marked "fp-first" gets the caret when the page is shown.
function favFocusFirst() {
  var first = document.querySelector(".fp-first");
  if (first) {
    try {
      first.focus();
      if (first.select)
        first.select();
    } catch (e) {
    }
  }
}

document.addEventListener("DOMContentLoaded", favFocusFirst);
