/*
 * Builds the texts of the about box and the edition line. The seven constants are scrambled by
 * ScrambledLine's constexpr constructor, and AboutLines passes their views through RestoreLine in
 * display order, giving new strings at each call.
 */
#include "settings/AboutText.h"

namespace scribo {

namespace {
constexpr ScrambledLine kLine1("Scribo 手写连笔识别系统");
constexpr ScrambledLine kLine2("在手写板上随意书写，停笔后文字即送入当前程序。");
constexpr ScrambledLine kLine3("支持简体、繁体汉字，英文字母、数字与标点符号。");
constexpr ScrambledLine kLine4("候选窗口可随时改字，联想窗口给出常用词组。");
constexpr ScrambledLine kLine5("笔可作鼠标，亦可签名，手写板四周印有虚拟按键。");
constexpr ScrambledLine kLine6("识别引擎 Glyphex 与字典由本项目从开放数据生成。");
constexpr ScrambledLine kLine7("感谢使用！");
} // namespace

std::string EditionVersionText() { return std::string("个人版 V") + SCRIBO_VERSION; }

std::string RestoreLine(std::string_view scrambled, unsigned char key) {
    std::string line;
    line.reserve(scrambled.size());
    // Bytes are reversed, not characters: a three-byte UTF-8 character lies back to front while
    // scrambled, and this backward walk puts its bytes in order again.
    for (auto byte = scrambled.rbegin(); byte != scrambled.rend(); ++byte) {
        line.push_back(static_cast<char>(static_cast<unsigned char>(*byte) ^ key));
    }
    return line;
}

std::vector<std::string> AboutLines() {
    std::vector<std::string> lines;
    for (std::string_view scrambled :
         {kLine1.View(), kLine2.View(), kLine3.View(), kLine4.View(), kLine5.View(), kLine6.View(), kLine7.View()}) {
        lines.push_back(RestoreLine(scrambled));
    }
    return lines;
}

} // namespace scribo
