#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kHelp =
    "使い方: gerapon [オプション] [Qt のオプション...]\n"
    "\n"
    "ゲラポン: ためボタンを押して離し、壁の向こうを歩くおやじに玉を当てるゲームです。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     この説明を表示して終了します\n"
    "  -v, --version  バージョンを表示して終了します\n"
    "\n"
    "Qt の標準のオプション (-platform など) も使えます。\n";

} // namespace

namespace CommandLine {

std::optional<int> answer(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are words after one dash: -reverse is not -r -e -v -e -r -s -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // Qt's options are unknown here and make parse() return false; ours are found all the same.
    parser.parse(arguments);

    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("ゲラポン %s\n", GERAPON_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace CommandLine
