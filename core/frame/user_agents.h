// The agent texts the settings offer to choose from; the user may also type one of their own.
#pragma once

#include <array>
#include <string_view>

namespace ferulo::frame {

inline constexpr std::array<std::string_view, 20> kUserAgentChoices{
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0;)",
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0;)",
    "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0;)",
    "Mozilla/3.03 [ja] (WinNT; I)",
    "Mozilla/4.75 [ja] (WinNT; U)",
    "Mozilla/5.0 (Windows; U; Windows NT 5.0; ja-JP; rv:0.9.4.1) Gecko/20020508 Netscape6/6.2.3",
    "Mozilla/5.0 (Windows; U; Windows NT 5.0; ja-JP; rv:0.9.6) Gecko/20011120",
    "Mozilla/5.0 (Windows 2000; U) Opera 6.0 _ [en]",
    "Mozilla/4.76 (Windows 2000; U) Opera 6.0 _ [en]",
    "Mozilla/4.0 (compatible; MSIE 5.0; Windows 2000) Opera 6.0 _ [en]",
    "DoCoMo/1.0/N501i",
    "DoCoMo/2.0/N504i/c20",
    "Emacs-W3/4.0pre.46 URL/p4.0pre.46 (i386--freebsd; X11)",
    "Lynx/2.8.2dev.2 libwww-FM/2.14",
    "JustView/3.01",
    "Mozilla/3.0 (DreamPassport/3.0)",
    "InternetLinkAgent/3.1",
    "WWWC/1.03",
    "Googlebot/2.1 (+http://www.google.com/bot.html)",
    "Ferulo",
};

}  // namespace ferulo::frame
