#pragma once
// The engine's log in a window run: every line goes to a file in the data folder (player.log),
// and only the lines a player needs to see reach the terminal: the ones that say something is
// missing, failed or off. The game's traces (focus moves, analytics, host calls) stay in the file.

#include <fstream>
#include <string>

class PlayerLog {
  public:
    // Starts writing to path and turns the engine's own copy to standard error off; when the
    // file cannot be made, the log stays as it was (said on standard error).
    explicit PlayerLog(const std::string& path);
    // Turns the engine's copy to standard error on again.
    ~PlayerLog();
    PlayerLog(const PlayerLog&) = delete;
    PlayerLog& operator=(const PlayerLog&) = delete;

    // Moves the lines logged since the last call into the file, echoing those for the player.
    void drain();
    // True when a log line reports a problem the player should see.
    static bool isForThePlayer(const std::string& line);

  private:
    std::ofstream file_;
};
