// The edit screens' messages that the game does not carry itself: the
// library manager, import, save and load, name entry, the captions of the
// top menu and the new-data set-up, and the sequence editor's notices and
// questions. Written here in UTF-8 ("#" ends each line) and stored in
// Shift-JIS as the card messages are.
#include "tools/mkeditres/msg_text.h"

#include "edit/edit_msg.h" // EDIT_MSG_RECORD, edit_msg_index, edit_msg_group_count

#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// Turns the message tables below into fixed-size Shift-JIS records inside a block the caller owns.
// edit_msg_fill walks k_groups, compares each group's count with edit_msg_group_count, has to_sjis
// convert the texts, and copies the bytes to the record that edit_msg_index gives. A text's place
// in its array is its message number, so the order matters and repeated strings must stay. The
// first failure ends the walk with an error text and leaves the records already written as they
// are.
struct Group {
  int group;
  const char* const* texts;
  int count;
};

const char* const k_manager[13] = {
    "ライブラリをメモリーカード(PS2)に#セーブします。#",
    "表示中のフォルダを#削除します。#",
    "移動先のスロットを選んで#○ボタンで決定してください。#",
    "このフォルダは空です。#",
    "新しいフォルダを#追加します。#",
    "データを選んで#○ボタンで決定してください。#",
    "データがありません。#",
    "フォルダはこれ以上#追加できません。#",
    "エクスポートするデータを#選んでください。#",
    "フォルダが１つしかないため#削除できません。#",
    "L1・R1ボタンで#フォルダを切り替えます。#",
    "ライブラリが変更されています。#忘れずにセーブしてください。#",
    "コピー先のスロットを選んで#○ボタンで決定してください。#",
};
const char* const k_folder[8] = {
    "新しいフォルダを#追加しますか？#",
    "このフォルダを削除しますか？#フォルダ内のデータはすべて消えます。#",
    "フォルダを追加しました。#",
    "フォルダを削除しました。#",
    "フォルダを追加できません。#",
    "フォルダを削除できません。#",
    "最後のフォルダは#削除できません。#",
    "フォルダの操作を#中止しました。#",
};
// The first seven texts describe the menu's actions. The same action's text for an empty slot sits
// 7 places on and its question 14 places on: swapping is 2, 9 and 16. Saving and closing do not
// depend on the slot, so 12 and 13 repeat 5 and 6. Text 21 stands outside this pattern.
const char* const k_manager_menu[22] = {
    "データをコピーします。#",
    "データの名前を変更します。#",
    "データの並びを入れ替えます。#",
    "データをエクスポートします。#",
    "データを削除します。#",
    "ライブラリをセーブします。#",
    "メニューを閉じます。#",
    "空きスロットは#コピーできません。#",
    "空きスロットの名前は#変更できません。#",
    "空きスロットと#入れ替えます。#",
    "空きスロットは#エクスポートできません。#",
    "空きスロットは#削除できません。#",
    "ライブラリをセーブします。#",
    "メニューを閉じます。#",
    "このデータを#コピーしますか？#",
    "この名前に#変更しますか？#",
    "データを#入れ替えますか？#",
    "このデータを#エクスポートしますか？#",
    "このデータを#削除しますか？#",
    "ライブラリを#セーブしますか？#",
    "メニューを#閉じますか？#",
    "新しい名前で#コピーしますか？#",
};
// Each of the three actions has its question three places later: renaming is 1 and its question 4.
const char* const k_import_menu[6] = {
    "このデータを#ライブラリにインポートします。#",
    "名前を変更して#インポートします。#",
    "リストに戻ります。#",
    "このデータを#インポートしますか？#",
    "この名前で#インポートしますか？#",
    "リストに#戻りますか？#",
};
const char* const k_import_list[2] = {
    "インポートするデータを#選んでください。#",
    "ライブラリが変更されています。#インポートするデータを選んでください。#",
};
const char* const k_import_dest[7] = {
    "インポート先のスロットを#選んでください。#",
    "このスロットに#インポートしますか？#",
    "スロットのデータに#上書きしますか？#",
    "インポートしています。#",
    "インポートが完了しました。#",
    "インポートを中止しました。#",
    "同じ名前のデータが#フォルダにあります。#",
};
// The export's card check: the name already taken by a save on the card,
// then the question before the save is written.
const char* const k_export[2] = {
    "同じ名前のデータが#メモリーカード(PS2)にあります。#",
    "メモリーカード(PS2)に#エクスポートしますか？#",
};
const char* const k_saveload_grid[6] = {
    "ロードするデータを選んで#○ボタンで決定してください。#",
    "セーブ・ロードするスロットを#選んでください。#",
    "このスロットは空です。#",
    "ライブラリが変更されています。#忘れずにセーブしてください。#",
    "フォルダがありません。#",
    "スロットを選んでください。#",
};
const char* const k_saveload_menu[8] = {
    "このデータをロードします。#",
    "このスロットにセーブします。#",
    "メニューを閉じます。#",
    "空きスロットです。#ロードできません。#",
    "このスロットに#上書きセーブします。#",
    "同じ名前のデータが#このフォルダにあります。#",
    "編集中のデータがないため#セーブできません。#",
    "このデータは#ロードできません。#",
};
const char* const k_saveload_confirm[5] = {
    "このデータを#ロードしますか？#",
    "このスロットに#セーブしますか？#",
    "名前を入力して#セーブしますか？#",
    "スロットのデータに#上書きしますか？#",
    "同じ名前のデータに#上書きしますか？#",
};
const char* const k_name_entry[8] = {
    "この名前は#すでに使われています。#",
    "名前を入力してください。#",
    "この名前で#よろしいですか？#",
    "名前を入力してください。#",
    "使えない文字があります。#",
    "名前をリセットしました。#",
    "この名前に#変更しますか？#",
    "この名前のデータは#すでにあります。#",
};
// Texts 0 to 5 and 6 to 11 caption the same six entries. In the second run 7 to 9 say that the
// card is missing, while new data, help and exit keep their wording.
const char* const k_captions[17] = {
    "新しいエディットデータを#作成します。#",
    "エディットデータの#セーブ・ロードを行います。#",
    "エディットライブラリの#データを管理します。#",
    "他のソフトのエディットデータを#インポートします。#",
    "エディットモードの#ヘルプを見ます。#",
    "エディットモードを#終了します。#",
    "新しいエディットデータを#作成します。#",
    "メモリーカード(PS2)が#差さっていないため選べません。#",
    "メモリーカード(PS2)が#差さっていないため選べません。#",
    "メモリーカード(PS2)が#差さっていないため選べません。#",
    "エディットモードの#ヘルプを見ます。#",
    "エディットモードを#終了します。#",
    "エディットする曲を#選んでください。#",
    "エディットする曲を#選んでください。#",
    "プレイヤータイプを#選んでください。#",
    "ゲームの譜面を#元にしますか？#",
    "元にする譜面を#選んでください。#",
};
const char* const k_seq_notices[7] = {
    "このデータはまだライブラリに#セーブされていません。#セーブ・ロードからセーブしてください。#",
    "クイックセーブします。#",
    "このデータを#上書きセーブしますか？#",
    "セーブしています。#",
    "セーブが完了しました。#",
    "セーブに失敗しました。#",
    "メモリーカード(PS2)が#差し替えられました。#セーブ・ロードからセーブしてください。#",
};
const char* const k_seq_questions[10] = {
    "編集中のデータを破棄して#新規作成しますか？#",
    "エディットモードを#終了しますか？#",
    "シングルに変換しますか？#2P側のデータは消えます。#",
    "ダブルに変換しますか？#",
    "ダブルのレコーディングでは#左右のパッドを使います。#ボタンを押してください。#",
    "データに名前がありません。#セーブ・ロードからセーブしてください。#",
    "変換しました。#",
    "レコーディングを中止しました。#",
    "メモリーカード(PS2)が#差さっていません。#",
    "この操作はできません。#",
};

// The first number is the group in the message block; 3 and 13 are not listed, so their records
// are left untouched. The count must equal both the array's bound and edit_msg_group_count, and
// only the second is checked at run time.
const Group k_groups[] = {
    {0, k_manager, 13},        {1, k_folder, 8},          {2, k_manager_menu, 22},      {4, k_import_menu, 6},
    {5, k_import_list, 2},     {6, k_import_dest, 7},     {7, k_export, 2},             {8, k_saveload_grid, 6},
    {9, k_saveload_menu, 8},   {10, k_saveload_confirm, 5}, {11, k_name_entry, 8},      {12, k_captions, 17},
    {14, k_seq_notices, 7},    {15, k_seq_questions, 10},
};

bool to_sjis(const std::string& utf8, std::string* out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  // A character takes at least one byte in UTF-8 and at most two in CP932, so twice the input
  // length is always enough room.
  out->assign(in.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out->data();
  size_t left = in.size(), room = out->size();
  size_t r = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return false;
  // iconv lowers room by the bytes it wrote, so room is now the unused tail. Three kana and a "#"
  // are 10 bytes of UTF-8: 24 bytes are reserved, 17 stay free and the result is 7 long.
  out->resize(out->size() - room);
  return true;
}

} // namespace

bool edit_msg_fill(u8* block, std::string* error) {
  for (const Group& g : k_groups) {
    if (g.count != edit_msg_group_count[g.group]) {
      *error = "message group " + std::to_string(g.group) + " has the wrong number of texts";
      return false;
    }
    for (int i = 0; i < g.count; i++) {
      std::string sjis;
      if (!to_sjis(g.texts[i], &sjis)) {
        *error = "message " + std::to_string(g.group) + "/" + std::to_string(i) + " has no Shift-JIS form";
        return false;
      }
      // A text of exactly the record's length is refused too, so at least one zero byte follows
      // every stored text.
      if (sjis.size() >= static_cast<size_t>(EDIT_MSG_RECORD)) {
        *error = "message " + std::to_string(g.group) + "/" + std::to_string(i) + " is longer than its record";
        return false;
      }
      u8* rec = block + static_cast<size_t>(edit_msg_index(i, g.group)) * EDIT_MSG_RECORD;
      // The whole record is cleared first, so a short text leaves no older bytes behind it.
      std::memset(rec, 0, EDIT_MSG_RECORD);
      std::memcpy(rec, sjis.data(), sjis.size());
    }
  }
  return true;
}
