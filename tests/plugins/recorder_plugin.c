/* A plug-in for tests: it records what the host gives it and what the host answers.

   Built in variants from this one file (see CMakeLists.txt): RECORDER_NO_NAME, RECORDER_NO_ICON,
   RECORDER_NO_EXECUTE and RECORDER_NO_VERSION leave out that export; NONSENSE_ICON=n makes a
   plug-in whose name is NULL, that has no version texts, and whose picture is nonsense:
   0 bytes that are no picture, 1 {NULL, 100}, 2 a size far too large, 3 a NULL picture.

   PlugInName gives "Recorder " + the file name of the library itself, so copies under other
   names tell themselves apart.

   Each PluginExecute call writes a report, one "key=value\n" line each, in this order:

     calls=<calls so far, this one included>
     name=Recorder <file name>                 as PlugInName gives it (when it is there)
     api_version=<host api_version>            or  host=(null)
     document=null | document=set
     when set:  url=  base_url=  title=  has_body=  frame_count=  element_count=
                and when element_count > 0:  element0.kind=  element0.url=  element0.raw=
                element0.text=
                then  selection_html=  selection_text=
     text=<the text argument>
     then the host's answers (only with a host):
     38000=<answer>                            only after RecorderSetOpenUrl(url)
     38001=<text>  38002=<text>  38003=<number>
     38004.0=  38004.last=  38004.out=  38004.minus1=   rows 0, count-1, count and -1
     38005.0=  38005.last=  38005.out=  38005.minus1=
     38006.null=<0|1>  38006.same=<0|1>        same: the answer is the document argument
     38007=<number>

   Texts are the bytes as received (code page 932). A missing text reads "(null)"; inside a value
   a backslash, CR and LF are written "\\", "\r" and "\n". A report longer than the buffer is cut.
   When FERULO_RECORDER_LOG names a file, each report is appended to it as well; reports follow
   each other there, each beginning with its "calls=" line. PlugInUnload appends "unload\n". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sdk/ferulo_plugin.h"

#define EXPORT __attribute__((visibility("default")))

static char report[1 << 18];
static size_t report_length;
static int calls;
static char* open_url;
static char name[1024];

__attribute__((unused)) static const char* own_name(void) {
    Dl_info info;
    const char* file = "?";
    if (dladdr((void*)&own_name, &info) && info.dli_fname) {
        const char* slash = strrchr(info.dli_fname, '/');
        file = slash ? slash + 1 : info.dli_fname;
    }
    snprintf(name, sizeof name, "Recorder %s", file);
    return name;
}

#if defined(NONSENSE_ICON)

EXPORT const char* PlugInName(void) {
    return NULL;
}

__attribute__((unused)) static const unsigned char not_a_picture[] = "this is no picture at all";

EXPORT const FeruloPluginIcon* PlugInIcon(void) {
#if NONSENSE_ICON == 3
    return NULL;
#else
    static FeruloPluginIcon icon;
#if NONSENSE_ICON == 0
    icon.data = not_a_picture;
    icon.size = sizeof not_a_picture;
#elif NONSENSE_ICON == 1
    icon.data = NULL;
    icon.size = 100;
#elif NONSENSE_ICON == 2
    icon.data = not_a_picture;
    icon.size = (size_t)-1;
#endif
    return &icon;
#endif
}

#else

#if !defined(RECORDER_NO_NAME)
EXPORT const char* PlugInName(void) {
    return own_name();
}
#endif

#if !defined(RECORDER_NO_ICON)
/* A 16x16 orange disc on a transparent ground. */
static const unsigned char icon_png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f,
    0xf3, 0xff, 0x61, 0x00, 0x00, 0x00, 0x30, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60,
    0xa0, 0x36, 0x78, 0x96, 0x27, 0xf2, 0x1f, 0x1f, 0xa6, 0x48, 0x33, 0x5e, 0x43, 0x88, 0xd5,
    0x8c, 0xd5, 0x10, 0x52, 0x35, 0x63, 0x18, 0x32, 0x6a, 0xc0, 0xb0, 0x30, 0x80, 0xe2, 0x84,
    0x44, 0x95, 0xa4, 0x4c, 0x95, 0xcc, 0x44, 0x0e, 0x00, 0x00, 0x8b, 0xe3, 0x9d, 0x44, 0x8b,
    0x0f, 0x17, 0x20, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

EXPORT const FeruloPluginIcon* PlugInIcon(void) {
    static const FeruloPluginIcon icon = {icon_png, sizeof icon_png};
    return &icon;
}
#endif

#if !defined(RECORDER_NO_VERSION)
EXPORT const char PlugInFileVersion[] = "1.2.3";
EXPORT const char PlugInLegalCopyright[] = "(C) 2026 Recorder";
#endif

#endif /* NONSENSE_ICON */

#if !defined(RECORDER_NO_EXECUTE)
static void append(const char* bytes, size_t length) {
    size_t room = sizeof report - 1 - report_length;
    if (length > room)
        length = room;
    memcpy(report + report_length, bytes, length);
    report_length += length;
    report[report_length] = '\0';
}

static void append_text(const char* text) {
    append(text, strlen(text));
}

static void append_value(const char* value) {
    if (!value) {
        append_text("(null)");
        return;
    }
    for (const char* c = value; *c; ++c) {
        if (*c == '\\')
            append_text("\\\\");
        else if (*c == '\r')
            append_text("\\r");
        else if (*c == '\n')
            append_text("\\n");
        else
            append(c, 1);
    }
}

static void line_text(const char* key, const char* value) {
    append_text(key);
    append_text("=");
    append_value(value);
    append_text("\n");
}

static void line_number(const char* key, long long value) {
    char number[32];
    snprintf(number, sizeof number, "%lld", value);
    line_text(key, number);
}

static void record_document(const FeruloDocument* document) {
    line_text("url", document->url(document));
    line_text("base_url", document->base_url(document));
    line_text("title", document->title(document));
    line_number("has_body", document->has_body(document));
    line_number("frame_count", (long long)document->frame_count(document));
    size_t elements = document->element_count(document);
    line_number("element_count", (long long)elements);
    if (elements > 0) {
        const FeruloElement* first = document->element(document, 0);
        line_number("element0.kind", first ? first->kind : 0);
        line_text("element0.url", first ? first->url : NULL);
        line_text("element0.raw", first ? first->raw : NULL);
        line_text("element0.text", first ? first->text : NULL);
    }
    line_text("selection_html", document->selection_html(document));
    line_text("selection_text", document->selection_text(document));
}

static void record_rows(FeruloHost* host, uint32_t message, intptr_t count) {
    static const char* const suffixes[] = {"0", "last", "out", "minus1"};
    const intptr_t rows[] = {0, count - 1, count, -1};
    for (int i = 0; i < 4; ++i) {
        char key[32];
        snprintf(key, sizeof key, "%u.%s", message, suffixes[i]);
        line_text(key, (const char*)host->send(host, message, 0, rows[i]));
    }
}

static void record_answers(FeruloHost* host, const FeruloDocument* document) {
    if (open_url)
        line_number("38000", host->send(host, FERULO_OPEN_URL, 0, (intptr_t)open_url));
    line_text("38001", (const char*)host->send(host, FERULO_ACTIVE_URL, 0, 0));
    line_text("38002", (const char*)host->send(host, FERULO_ACTIVE_TITLE, 0, 0));
    intptr_t count = host->send(host, FERULO_DOCUMENT_COUNT, 0, 0);
    line_number("38003", count);
    record_rows(host, FERULO_DOCUMENT_URL, count);
    record_rows(host, FERULO_DOCUMENT_TITLE, count);
    const FeruloDocument* active =
        (const FeruloDocument*)host->send(host, FERULO_ACTIVE_DOCUMENT, 0, 0);
    line_number("38006.null", active == NULL);
    line_number("38006.same", active == document);
    line_number("38007", host->send(host, FERULO_MENU_STYLE, 0, 0));
}

static void append_to_log(void) {
    const char* path = getenv("FERULO_RECORDER_LOG");
    if (!path || !*path)
        return;
    FILE* log = fopen(path, "ab");
    if (!log)
        return;
    fwrite(report, 1, report_length, log);
    fclose(log);
}

EXPORT int32_t PluginExecute(FeruloHost* host, const FeruloDocument* document, const char* text) {
    report_length = 0;
    report[0] = '\0';
    line_number("calls", ++calls);
    line_text("name", own_name());
    if (host)
        line_number("api_version", host->api_version);
    else
        line_text("host", NULL);
    line_text("document", document ? "set" : "null");
    if (document)
        record_document(document);
    line_text("text", text);
    if (host && host->send)
        record_answers(host, document);
    append_to_log();
    return 1;
}

EXPORT void PlugInUnload(void) {
    report_length = 0;
    append_text("unload\n");
    append_to_log();
}
#endif

EXPORT void RecorderSetOpenUrl(const char* url) {
    free(open_url);
    open_url = url ? strdup(url) : NULL;
}

EXPORT const char* RecorderReport(void) {
    return report;
}

EXPORT int RecorderCalls(void) {
    return calls;
}

/* Forgets the calls, the report and the URL to open. */
EXPORT void RecorderReset(void) {
    calls = 0;
    report_length = 0;
    report[0] = '\0';
    RecorderSetOpenUrl(NULL);
}
