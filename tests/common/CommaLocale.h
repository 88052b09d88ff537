#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A locale with a decimal comma, compiled for this test run into a folder of its own, since the
// machine may have none installed. en_DK writes "," although English in general writes ".".
class TCommaLocale {
public:
    static constexpr const char* kName = "en_DK.UTF-8";

    TCommaLocale()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tarven-locale-XXXXXX").string();
        if (error || !mkdtemp(pattern.data()))
            return;
        FFolder = pattern;
        const std::string command = "localedef -i en_DK -f UTF-8 '" + FFolder + "/" + kName + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(FFolder + "/" + kName, error))
            return;
        const char* previous = std::getenv("LOCPATH");
        FHadLocPath = previous != nullptr;
        FPreviousLocPath = previous ? previous : "";
        setenv("LOCPATH", FFolder.c_str(), 1);
        FReady = true;
    }

    ~TCommaLocale()
    {
        if (FReady) {
            if (FHadLocPath)
                setenv("LOCPATH", FPreviousLocPath.c_str(), 1);
            else
                unsetenv("LOCPATH");
        }
        std::error_code error;
        if (!FFolder.empty())
            std::filesystem::remove_all(FFolder, error);
    }

    TCommaLocale(const TCommaLocale&) = delete;
    TCommaLocale& operator=(const TCommaLocale&) = delete;

    bool Ready() const { return FReady; }

private:
    std::string FFolder;
    std::string FPreviousLocPath;
    bool FHadLocPath = false;
    bool FReady = false;
};
