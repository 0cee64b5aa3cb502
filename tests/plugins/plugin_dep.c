/* A library that a test plug-in depends on. It exports every name a plug-in exports, so that
   a host which took a dependency's export for the plug-in's would show it. */
#include "sdk/ferulo_plugin.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT const char* PlugInName(void) {
    return "Dependency";
}

static const unsigned char picture[] = {0x89, 'P', 'N', 'G'};

EXPORT const FeruloPluginIcon* PlugInIcon(void) {
    static const FeruloPluginIcon icon = {picture, sizeof picture};
    return &icon;
}

EXPORT int32_t PluginExecute(FeruloHost* host, const FeruloDocument* document, const char* text) {
    (void)host;
    (void)document;
    (void)text;
    return 2;
}

EXPORT const char PlugInFileVersion[] = "9.9";
EXPORT const char PlugInLegalCopyright[] = "(C) Dependency";
