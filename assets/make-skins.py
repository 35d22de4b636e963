#!/usr/bin/env python3
"""Writes the skin style sheets of the program folder (assets/program/).

One sheet serves every level of the site: rules shared by all pages stand outside
the two marked blocks; the archive block (between /*@A*/ and /*@A_*/) and the menu
block (between /*@M*/ and /*@M_*/) hold the rules of one level each. A block that is
switched off has its markers written as /*@A/ ... /@A_*/, which makes it one comment,
so the blocks themselves hold no comments. Files are written with CR LF line ends.
"""
import pathlib

COMMON = """\
body.desktop {{ margin: 0; background: {ground} url(dpat.gif); color: #1f2933;
  font-family: Tahoma, Verdana, Arial, sans-serif; font-size: 12px; }}
a {{ color: {link}; text-decoration: none; }}
a:hover {{ color: {accent}; text-decoration: underline; }}
.headertop {{ position: absolute; top: 0; left: 0; }}
.headertop table {{ border-collapse: collapse; }}
#s_icn {{ position: absolute; top: 2px; left: 6px; }}
.main_titleh {{ position: absolute; top: 10px; left: 86px; color: #0b1a2b;
  font: bold 20px Georgia, 'Times New Roman', serif; white-space: nowrap; }}
.main_title {{ position: absolute; top: 9px; left: 85px; color: #ffffff;
  font: bold 20px Georgia, 'Times New Roman', serif; white-space: nowrap; }}
#cpl {{ position: absolute; top: 4px; left: 756px; }}
#cpl input {{ margin-top: 13px; }}
.titleth {{ position: absolute; top: 56px; left: 87px; color: #c9d3de;
  font: bold 16px Tahoma, Verdana, sans-serif; white-space: nowrap; }}
.titlet {{ position: absolute; top: 55px; left: 86px; color: {title};
  font: bold 16px Tahoma, Verdana, sans-serif; white-space: nowrap; }}
.insth, .inst {{ margin-left: 16px; font-size: 12px; font-weight: normal; }}
.insth {{ color: #c9d3de; }}
.inst {{ color: #52606d; }}
"""

ARCHIVE = """\
#title {{ height: 40px; }}
#main {{ position: absolute; top: 92px; left: 16px; right: 16px; }}
#main td {{ padding-right: 18px; }}
.hdr {{ margin-bottom: 6px; padding: 3px 8px; background: {accent}; color: #ffffff;
  font-weight: bold; white-space: nowrap; border-radius: 3px; }}
.li {{ padding: 2px 4px; background: #ffffff; border: 1px solid #d5dde6; }}
#li {{ padding: 2px 0; white-space: nowrap; }}
#icn img {{ margin-right: 5px; vertical-align: middle; border: 0; }}
.arch {{ display: block; margin-top: 8px; color: {title}; font-weight: bold; font-size: 14px; }}
.ndx {{ margin: 0 16px 24px 16px; }}
.ndx a {{ padding: 3px 10px; }}
"""

MENU = """\
#menubox1 {{ position: absolute; top: 96px; left: 70px; width: 420px; height: 6px;
  background: {accent}; }}
#menubox2 {{ position: absolute; top: 102px; left: 70px; width: 6px; height: 240px;
  background: {accent}; }}
#menubox {{ position: absolute; top: 116px; left: 92px; }}
.mchar {{ padding-right: 10px; }}
.mitm {{ display: inline-block; width: 8px; }}
#menubox a {{ font-size: 15px; font-weight: bold; line-height: 26px; }}
"""

SKINS = {
    "ocean": dict(ground="#f4f7fb", link="#1d4e89", accent="#2f74b5", title="#1d4e89"),
    "forest": dict(ground="#f3f8ef", link="#1e5631", accent="#3b8d3f", title="#1e5631"),
    "sunset": dict(ground="#fbf6ec", link="#8e2d0b", accent="#c8611c", title="#8e2d0b"),
}


def block(letter, text, live):
    opening, closing = (f"/*@{letter}*/", f"/*@{letter}_*/") if live else (f"/*@{letter}/", f"/@{letter}_*/")
    assert "*/" not in text
    return f"{opening}\n{text}{closing}\n"


def sheet(colours, archive_live, menu_live):
    text = COMMON.format(**colours)
    text += block("A", ARCHIVE.format(**colours), archive_live)
    text += block("M", MENU.format(**colours), menu_live)
    return text.replace("\n", "\r\n").encode("cp1252")


def main():
    program = pathlib.Path(__file__).resolve().parent / "program"
    (program / "skins").mkdir(parents=True, exist_ok=True)
    (program / "archive_.css").write_bytes(sheet(SKINS["ocean"], True, False))
    (program / "archivem.css").write_bytes(sheet(SKINS["ocean"], False, True))
    for name, colours in SKINS.items():
        (program / "skins" / f"{name}.css").write_bytes(sheet(colours, True, True))


if __name__ == "__main__":
    main()
