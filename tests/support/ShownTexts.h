// Every fixed text a player reads, exactly as it must stand, with where it stands: the one list
// the tests read the running window and its boxes against, and whose glyphs they look for.
#pragma once

#include <QList>
#include <QString>

struct ShownText {
    QString where;
    QString text;
};

// An "&" marks the next character as the key that chooses the item, "-" is a menu's separator
// line, " | " stands between buttons (left to right as they stand), a line break between a
// dialog's lines (top to bottom) or a box's. A box about a file names the folder it was looked
// for in first: "<folder>/" stands for it; "<computer>" stands for another computer's name.
inline const QList<ShownText> kShownTexts = {
    {QStringLiteral("main window: caption"), QStringLiteral("ゲラポン")},
    {QStringLiteral("menu bar 1"), QStringLiteral("最高記録初期化")},
    {QStringLiteral("menu bar 2"), QStringLiteral("ﾍﾙﾌﾟ(&H)")},
    {QStringLiteral("menu bar 2, item 1"), QStringLiteral("Readmeを読む(&R)")},
    {QStringLiteral("menu bar 2, item 2"), QStringLiteral("-")},
    {QStringLiteral("menu bar 2, item 3"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)")},
    {QStringLiteral("charge button"), QStringLiteral("ため")},
    {QStringLiteral("retry button"), QStringLiteral("リトライ")},
    {QStringLiteral("streak label"), QStringLiteral("0回連続殺し")},
    {QStringLiteral("best label"), QStringLiteral("過去最高0回")},
    {QStringLiteral("reset box: caption"), QStringLiteral("確認")},
    {QStringLiteral("reset box: text"), QStringLiteral("本当に初期化しますか？")},
    {QStringLiteral("reset box: buttons"), QStringLiteral("はい(&Y) | いいえ(&N)")},
    {QStringLiteral("error box: caption"), QStringLiteral("ゲラポン")},
    {QStringLiteral("error box, record too short: text"),
     QStringLiteral("<folder>/Best.dat を読み込めません: 記録が 2 バイトしかありません")},
    {QStringLiteral("error box, record empty: text"),
     QStringLiteral("<folder>/Best.dat を読み込めません: 記録が空です")},
    {QStringLiteral("error box: buttons"), QStringLiteral("OK")},
    {QStringLiteral("second copy's box: text"),
     QStringLiteral("ゲラポンはこのフォルダーですでに起動しています。")},
    {QStringLiteral("second copy's box, another computer: text"),
     QStringLiteral(
         "ゲラポンはこのフォルダーで、ほかのコンピューター（<computer>）ですでに起動しています。")},
    {QStringLiteral("box without a lock: text"),
     QStringLiteral(
         "<folder>/gerapon.lock を開けません: 通常のファイルではありません\n"
         "ゲラポンはこのまま起動しますが、このフォルダーで二つ目が起動するのを防げません。")},
    {QStringLiteral("Readme viewer: caption"), QStringLiteral("ゲラポンのReadme")},
    {QStringLiteral("Readme viewer: buttons"), QStringLiteral("OK")},
    {QStringLiteral("About box: caption"), QStringLiteral("ゲラポンのﾊﾞｰｼﾞｮﾝ情報")},
    {QStringLiteral("About box: text"), QStringLiteral("ゲラポン var1.5\n(C) ゲラポン開発チーム")},
    {QStringLiteral("About box: buttons"), QStringLiteral("OK")},
};
