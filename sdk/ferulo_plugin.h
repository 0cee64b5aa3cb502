/* The plug-in interface of Ferulo: plain C, the only header a plug-in includes.

   A plug-in is a shared library (any of the extensions .so, .frp or .dll) in the profile's
   plugin/ folder. It links nothing of Ferulo. It exports, by these exact names:

     const char* PlugInName(void);               the menu text, may hold an "&" mnemonic
     const FeruloPluginIcon* PlugInIcon(void);   its picture, shown 16x16; may return NULL
     int32_t PluginExecute(FeruloHost* host, const FeruloDocument* document, const char* text);

   and, optionally,

     void PlugInUnload(void);                    called just before the library is unloaded

   and, in place of a version resource, the optional NUL-terminated texts

     const char PlugInFileVersion[];             shown as the plug-in's version
     const char PlugInLegalCopyright[];          shown as its copyright
     const char PlugInFileDescription[];         for the plug-in's own version dialog

   PluginExecute gets the active tab's page as read just before the call (NULL when no tab is
   active, or when the page did not answer within 5 s) and the selected text of the selection
   menu it was run from ("" otherwise; NULL when no tab is active). Its result is ignored.

   Every text that crosses this interface is code page 932 (Shift-JIS as Windows writes it),
   NUL-terminated. A text the host hands out is owned by the host: copy it before the next call
   into the host. The host copies the name at once and never frees what a plug-in returns.

   Everything runs on the host's user-interface thread. A plug-in may keep windows of its own;
   PlugInUnload is its cue to close them: a library may stay mapped after it is unloaded, so its
   own destructors need not run. A plug-in with windows uses the Qt 6 Widgets library the host
   runs on (the application object exists; never make another one), or none. */
#ifndef FERULO_PLUGIN_H
#define FERULO_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised when a structure below changes in a way older plug-ins must not rely on. Fields are
   only ever appended: `size` tells how much of a structure the host filled. */
#define FERULO_PLUGIN_API_VERSION 1

/* The host messages, answered synchronously by FeruloHost.send. */
enum {
    /* lparam: const char* URL. Opens it in a new tab, as a plug-in opens tabs; the URL is
       trimmed; an empty URL or "gOhOmE!!!" opens the home page. Returns 0. */
    FERULO_OPEN_URL = 38000,
    /* The active tab's URL (const char*), or 0 when no tab is active. */
    FERULO_ACTIVE_URL = 38001,
    /* The active tab's title (const char*), or 0 when no tab is active. */
    FERULO_ACTIVE_TITLE = 38002,
    /* The number of rows of the open-document list. */
    FERULO_DOCUMENT_COUNT = 38003,
    /* lparam: row, 0-based. That row's URL (const char*), or 0 when the row does not exist or
       its URL is empty. The text lives until the next FERULO_DOCUMENT_URL or _TITLE. */
    FERULO_DOCUMENT_URL = 38004,
    /* lparam: row, 0-based. That row's title, or 0 in the same cases. */
    FERULO_DOCUMENT_TITLE = 38005,
    /* The active tab's document (const FeruloDocument*), or 0 when no tab is active. During
       PluginExecute it is the document that call was given. Asked later (from a plug-in's own
       window) the page is read afresh: the host answers once the engine has, within 5 s,
       handling no user input and running no plug-in meanwhile; 0 if the page did not answer. */
    FERULO_ACTIVE_DOCUMENT = 38006,
    /* The menu look setting MENU_STYLE, 0 to 3. */
    FERULO_MENU_STYLE = 38007
};

typedef struct FeruloHost FeruloHost;
struct FeruloHost {
    uint32_t api_version; /* FERULO_PLUGIN_API_VERSION of the host */
    uint32_t size;        /* sizeof(FeruloHost) as the host was built */
    /* Delivers one host message and returns its answer: a number, or a pointer cast to
       intptr_t (texts as const char*, the document as const FeruloDocument*). An unknown
       message answers 0. */
    intptr_t (*send)(FeruloHost* host, uint32_t message, uintptr_t wparam, intptr_t lparam);
    void* host_data; /* the host's own; a plug-in leaves it alone */
};

/* A picture in memory: the bytes of a PNG file (BMP and ICO are read too). */
typedef struct FeruloPluginIcon {
    const void* data;
    size_t size;
} FeruloPluginIcon;

/* The element kinds a document lists. */
typedef enum FeruloElementKind {
    FERULO_ELEMENT_A = 1,
    FERULO_ELEMENT_AREA = 2,
    FERULO_ELEMENT_IMG = 3
} FeruloElementKind;

/* One A, AREA or IMG element. */
typedef struct FeruloElement {
    FeruloElementKind kind;
    /* href of A and AREA, src of IMG, resolved against the document as the page sees it;
       "" when the attribute is absent. */
    const char* url;
    /* The attribute as written in the markup, or NULL when the element has none. */
    const char* raw;
    /* The element's text: the link text of A, the alt text of AREA and IMG. */
    const char* text;
} FeruloElement;

/* A page's document as it was when the host read it. Frames are documents too. A document the
   host hands out lives until the plug-in's next FERULO_ACTIVE_DOCUMENT request or the next run
   of a plug-in; to keep one longer, retain it and release it when done (its frames live as long
   as it does). */
typedef struct FeruloDocument FeruloDocument;
struct FeruloDocument {
    uint32_t api_version;
    uint32_t size; /* sizeof(FeruloDocument) as the host was built */

    /* The document's address. */
    const char* (*url)(const FeruloDocument* document);
    /* The address relative links in it are resolved against. */
    const char* (*base_url)(const FeruloDocument* document);
    const char* (*title)(const FeruloDocument* document);
    /* 1 when the document has a body (a frameset document has none). */
    int (*has_body)(const FeruloDocument* document);

    /* Its frames (frame and iframe windows) in index order. A frame whose document the host
       may not read (another origin) counts, and frame() answers NULL for it. */
    size_t (*frame_count)(const FeruloDocument* document);
    const FeruloDocument* (*frame)(const FeruloDocument* document, size_t index);

    /* Its A, AREA and IMG elements in document order (not those of its frames). */
    size_t (*element_count)(const FeruloDocument* document);
    const FeruloElement* (*element)(const FeruloDocument* document, size_t index);

    /* The HTML text of the selection in this document, "" when nothing is selected in it. */
    const char* (*selection_html)(const FeruloDocument* document);
    /* The selection's plain text, "" when nothing is selected in it. */
    const char* (*selection_text)(const FeruloDocument* document);

    void (*retain)(const FeruloDocument* document);
    void (*release)(const FeruloDocument* document);
};

/* What a plug-in exports. */
typedef const char* (*FeruloPlugInNameFunction)(void);
typedef const FeruloPluginIcon* (*FeruloPlugInIconFunction)(void);
typedef void (*FeruloPlugInUnloadFunction)(void);
typedef int32_t (*FeruloPluginExecuteFunction)(FeruloHost* host, const FeruloDocument* document,
                                               const char* text);

#ifdef __cplusplus
}
#endif

#endif /* FERULO_PLUGIN_H */
