/*
 * Supplies the program's texts in Chinese and English. Four constant tables hold both languages
 * side by side, and load_lang copies one column of each into the matching Module1 array, which
 * other code reads by row number. The row number is therefore the contract: inserting or
 * reordering a row changes the text at every place that uses a later number. Widgets are not
 * touched here, so a text already set in one stays until it is set again.
 */
#include "main/text_tables.h"
#include "platform/msgbox.h"
#include "link/module1.h"
#include <algorithm>
#include <iterator>

namespace TextTables {
namespace {

// Both members point at UTF-8 string literals, which last for the whole run. fill decodes them
// with fromUtf8, so this source must stay UTF-8 for the Chinese column to come out right.
struct Row {
    const char* cn;
    const char* en;
};

// The texts are kept exactly as the program shows them: mnemonics ("&F"),
// full-width commas and the odd spellings the users know.

// UiText: row -> {Chinese, English}. Row numbers are fixed; callers refer to them directly.
const Row kUiText[] = {
    /*  0 */ {"工程测试", "Program"},
    /*  1 */ {"文件(&F)", "File"},
    /*  2 */ {"打开文件(&O)", "Open"},
    /*  3 */ {"保存文件(&s)", "SaveAs"},
    /*  4 */ {"退出(&E)", "Exit"},
    /*  5 */ {"设置(&I)", "Setup"},
    /*  6 */ {"端口(&C)", "Port"},
    /*  7 */ {"波特率(&P)", "Rate"},
    /*  8 */ {"其他(&O)", "Other"},
    /*  9 */ {"机型选择(&J)", "Model"},
    /* 10 */ {"编程操作(&X)", "Program"},
    /* 11 */ {"读取频率(&R)", "Read"},
    /* 12 */ {"开始写频(&W)", "Write"},
    /* 13 */ {"工程模式", "Engineering model"},
    /* 14 */ {"测试模式", "TEST model"},
    /* 15 */ {"写ID", "Write ID"},
    /* 16 */ {"语言/language", "语言/language"},
    /* 17 */ {"打开文件", "Open"},
    /* 18 */ {"保存文件", "SaveAs"},
    /* 19 */ {"频率选择", "Frequency Select"},
    /* 20 */ {"1:美国频率", "1:USA"},
    /* 21 */ {"2:中国频率", "2:CHINA"},
    /* 22 */ {"3:台湾频率", "3:Taiwan"},
    /* 23 */ {"4:自定义频率", "4:custom"},
    /* 24 */ {"模式选择", "Model Select"},
    /* 25 */ {"1:普通模式", "1:Normal"},
    /* 26 */ {"2:专业模式", "2:Professional"},
    /* 27 */ {"发射", "Tx"},
    /* 28 */ {"允许", "Enable"},
    /* 29 */ {"允许", "Enable"},
    /* 30 */ {"禁止", "Disable"},
    /* 31 */ {"遇忙禁发", "BusyCh Lock"},
    /* 32 */ {"关", "OFF"},
    /* 33 */ {"关", "OFF"},
    /* 34 */ {"开", "ON"},
    /* 35 */ {"FSK/DTMF", "FSK/DTMF"},
    /* 36 */ {"关", "OFF"},
    /* 37 */ {"关", "OFF"},
    /* 38 */ {"开", "ON"},
    /* 39 */ {"信道设置", "Channel Setup"},
    /* 40 */ {"信道", "Channel"},
    /* 41 */ {"接收频率", "Rx Frequency"},
    /* 42 */ {"接收亚音", "Rx Code"},
    /* 43 */ {"发射频率", "Tx Frequency"},
    /* 44 */ {"发射亚音", "Tx Code"},
    /* 45 */ {"带宽", "bandwidth"},
    /* 46 */ {"发射功率", "Power"},
    /* 47 */ {"信道编辑", "Channel Edit"},
    /* 48 */ {"信道总数", "Total number of channels"},
    /* 49 */ {"频率步长(k)", "Frequency step(k)"},
    /* 50 */ {"接收", "Rx"},
    /* 51 */ {"发射", "Tx"},
    /* 52 */ {"开始写频(&S)", "Write"},
    /* 53 */ {"读取频率(&E)", "Read"},
    /* 54 */ {"窄带", "narrow"},
    /* 55 */ {"宽带", "wide"},
    /* 56 */ {"大", "high"},
    /* 57 */ {"小", "low"},
    /* 58 */ {"音频测试", "Audio Test"},
    /* 59 */ {"语音报号", "Voice"},
    /* 60 */ {"蓝牙", "bluetooth"},
    /* 61 */ {"自定义", "Custom"},
    /* 62 */ {"自动锁键", "AutoLock"},
    /* 63 */ {"0:400--470M", "0:400--470M"},
    /* 64 */ {"1:300--400M", "1:300--400M"},
    /* 65 */ {"2:200--300M", "2:200--300M"},
    /* 66 */ {"3:100--200M", "3:100--200M"},
    /* 67 */ {"CDCSS", "CDCSS"},
};
// fill writes one entry for each row without a bounds test of its own, so the 68 rows, 0 to 67,
// need at least 68 entries in UiText. A shorter array stops the build here instead of being
// overrun at run time. A longer one is allowed, and its spare entries are empty after load_lang.
static_assert(std::size(kUiText) <= std::size(Module1::UiText), "UiText rows exceed the table");

// EngText: row -> {Chinese, English}. Row numbers are fixed; callers refer to them directly.
const Row kEngText[] = {
    /*  0 */ {"工程模式", "Enginnering"},
    /*  1 */ {"RSSI调整", "RSSI"},
    /*  2 */ {"RSSI窄带", "RSSI Narrow"},
    /*  3 */ {"RSSI宽带", "RSSI Wide"},
    /*  4 */ {"数据读取", "Read"},
    /*  5 */ {"调整", "Write"},
    /*  6 */ {"向对讲机写入数据", "Write data to Radio"},
    /*  7 */ {"TX PWM(大功率)", "High Power"},
    /*  8 */ {"TX PWM(小功率)", "Low Power"},
    /*  9 */ {"RX PWM", "RX PWM"},
};
// Ten rows, 0 to 9, must fit. Row 6 is the title the write gives to the progress window, while the
// read takes its title from MsgText row 28.
static_assert(std::size(kEngText) <= std::size(Module1::EngText), "EngText rows exceed the table");

// IdText: row -> {Chinese, English}. Row numbers are fixed; callers refer to them directly.
const Row kIdText[] = {
    /*  0 */ {"输入ID", "Edit ID"},
    /*  1 */ {"ID", "ID"},
    /*  2 */ {"ID", "ID"},
    /*  3 */ {"成功数", "Success"},
    /*  4 */ {"(十进制)", "(decimal)"},
    /*  5 */ {"写ID", "Write ID"},
    /*  6 */ {"读ID", "Read ID"},
};
// Rows 1 and 2 hold equal texts but remain separate entries, since removing one would shift the
// numbers of all the rows after it.
static_assert(std::size(kIdText) <= std::size(Module1::IdText), "IdText rows exceed the table");

// MsgText: row -> {Chinese, English}. Row numbers are fixed; callers refer to them directly.
const Row kMsgText[] = {
    /*  0 */ {"该串口不存在或有问题", "COM error"},
    /*  1 */ {"警告", "NOTE"},
    /*  2 */ {"串口关", "COM Closed"},
    /*  3 */ {"串口", "COM"},
    /*  4 */ {"正在写频……", "Writing……"},
    /*  5 */ {"写频完成", "Write OK"},
    /*  6 */ {"写频失败", "Write ERROR"},
    /*  7 */ {"通讯失败", "Transmission ERROR"},
    /*  8 */ {"正在读频......", "Reading......"},
    /*  9 */ {"读频完成", "Read OK"},
    /* 10 */ {"读频出错", "Read Error"},
    /* 11 */ {"串口开", "COM Open"},
    /* 12 */ {"第", "Num"},
    /* 13 */ {"信道频率输入错误，请重新输入", "Channl Frequency Input error，Please edit again"},
    /* 14 */ {"写频失败，请检查输入是否正确", "Write Error，Please Check"},
    /* 15 */ {"请设置串口", "Please check COM Port"},
    /* 16 */ {"信道数出错", "Channel number error"},
    /* 17 */ {"请打开通信端口", "Please check COM Port"},
    /* 18 */ {"机型信息读取失败", "Information read error"},
    /* 19 */ {"确认要退出程序吗?", "Exit Program?"},
    /* 20 */ {"确认退出", "Exit Program"},
    /* 21 */ {"通讯失败，请检查对讲机是否进入写频模式", "Transmission Error，Check Radio"},
    /* 22 */ {"读取 OK", "Read OK"},
    /* 23 */ {"读取超时", "Read Time out"},
    /* 24 */ {"调整", "Adjust"},
    /* 25 */ {"写频失败，请检查输入是否正确", "Write Error，Please check"},
    /* 26 */ {"写失败", "Write Error"},
    /* 27 */ {"ID 输入错误，请重新输入", "ID error，Please Check again"},
    /* 28 */ {"向对讲机读入数据", "Read data from Radio"},
    /* 29 */ {"CTCSS 频率输入错误，请重新输入", "CTCSS Frequency Input error，Please edit again"},
};
// Some messages are joined from several rows. For row index 4 a frequency fault gives row 12, the
// number 5 and row 13, so the English text begins "Num5Channl Frequency". No space is added
// between the parts, and row 13 is also shown alone when a frequency text is too long. Both uses
// have to be kept in mind when one of these rows is reworded.
static_assert(std::size(kMsgText) <= std::size(Module1::MsgText), "MsgText rows exceed the table");

// N and M are deduced from the array arguments, so both must be real arrays and not pointers.
// Entries from N up to M - 1 are left as they were; load_lang empties them beforehand with clear.
template <size_t N, size_t M>
void fill(QString (&table)[M], const Row (&rows)[N], bool chinese)
{
    for (size_t i = 0; i < N; ++i)
        table[i] = QString::fromUtf8(chinese ? rows[i].cn : rows[i].en);
}

// Covers all M entries of the array, including those past the last row that fill would not reach.
template <size_t M> void clear(QString (&table)[M])
{
    std::fill(std::begin(table), std::end(table), QString());
}

} // namespace

// Each of these eight loaders replaces the rows of one array only. They neither clear spare
// entries nor change the message box language, so calling one alone can leave the arrays in
// different languages; load_lang does the complete switch.
void load_ui_text_cn() { fill(Module1::UiText, kUiText, true); }
void load_ui_text_en() { fill(Module1::UiText, kUiText, false); }
void load_eng_text_cn() { fill(Module1::EngText, kEngText, true); }
void load_eng_text_en() { fill(Module1::EngText, kEngText, false); }
void load_id_text_cn() { fill(Module1::IdText, kIdText, true); }
void load_id_text_en() { fill(Module1::IdText, kIdText, false); }
void load_msg_text_cn() { fill(Module1::MsgText, kMsgText, true); }
void load_msg_text_en() { fill(Module1::MsgText, kMsgText, false); }

// Switches all four arrays and the message boxes together. For example, load_lang(false) makes
// UiText[54] "narrow" and load_lang(true) makes it "窄带". RadioRead::unpack_ch copies that entry
// into the bandwidth cell, so a cell filled before a switch keeps the word of the earlier language
// until it is written again.
void load_lang(bool chinese)
{
    // The tables always hold one whole language: start from empty so no row
    // can survive from an earlier fill.
    clear(Module1::UiText);
    clear(Module1::EngText);
    clear(Module1::IdText);
    clear(Module1::MsgText);
    // Passes on the same flag that selects the column below, so the boxes and the MsgText they
    // show agree on the language.
    Platform::setMsgBoxChinese(chinese);
    if (chinese) {
        load_ui_text_cn();
        load_eng_text_cn();
        load_id_text_cn();
        load_msg_text_cn();
    } else {
        load_ui_text_en();
        load_eng_text_en();
        load_id_text_en();
        load_msg_text_en();
    }
}

} // namespace TextTables
