// quendro-publish: puts a meet from the timing system's data folder onto the
// publisher's web server, and with --watch keeps it current while the meet runs.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/start_up.h"
#include "cli/publish/publisher.h"
#include "platform/clock.h"
#include "platform/text_rules.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void requestStop(int) {
    stopRequested = true;
}

constexpr const char* kUsage =
    "使い方: quendro-publish [--watch] [--season 年度] [--results ファイル] 大会フォルダ URL\n"
    "  大会フォルダ  計時システムのデータフォルダ (kijun.dat, taikai.dat, lap\\)。\n"
    "                ホストのパス (/media/timing/meet) かドライブのパス (D:\\meet)\n"
    "  URL           公開サーバーの基準アドレス (http://host/swim/)。\n"
    "                送信に認証が要るときは http://ユーザー:パスワード@host/swim/\n"
    "  --season 年度 既定は今の年度 (4月から翌年3月)\n"
    "  --results ファイル  結果ファイル (既定は大会基準ファイルと dr_kyo.ctl から探す)\n"
    "  --watch       送信のあとも動き続け、変わったラップファイルと組表を送り直す\n";

// Drive letters live in $XDG_DATA_HOME/quendro/drives, as for the window.
std::filesystem::path drivesFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "quendro" / "drives";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? home : std::filesystem::temp_directory_path();
    return base / ".local" / "share" / "quendro" / "drives";
}

}  // namespace

int main(int argc, char* argv[]) {
    quendro::PublishOptions options;
    bool watch = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--watch") {
            watch = true;
        } else if ((arg == "--season" || arg == "--results") && i + 1 < argc) {
            std::u16string value = quendro::fromUtf8(argv[++i]);
            if (arg == "--season")
                options.season = value;
            else
                options.resultsFile = value;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "エラー: 知らないオプション: " << arg << "\n" << kUsage;
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    options.meetFolder = quendro::fromUtf8(positional[0]);
    options.baseUrl = positional[1];
    if (options.season.empty()) {
        quendro::SystemClock clock;
        options.season = quendro::seasonYearOf(clock.now());
    }

    quendro::HostFileSystem files(
        quendro::DriveMap(drivesFolder(), std::filesystem::current_path()));
    quendro::HttpClient http;
    quendro::Publisher publisher(files, http, std::cout);
    if (!publisher.prepare(options)) return 1;
    if (!publisher.publishMeet()) return 1;
    std::cout.flush();
    if (!watch) return 0;

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    publisher.watch(stopRequested);
    std::cout << "終了しました\n";
    return 0;
}
