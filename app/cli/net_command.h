#pragma once

// `tolvane net [--port N] [--scale X]`: one run of the game connection,
// headless, against the demo game server (`tolvane serve game`; in this
// process unless --port names a running one on 127.0.0.1). The map frame
// comes up with the game's scene maps (app/cli/map_frame_run.h), the
// player enters the game through the login road (app/start/login_road.h)
// and the home map in front. It prints the timeline: connect, enter the
// game, a gzip push decoded and handed to the player data, the
// heartbeat's pings while the server ignores them, the loss 20 s of
// engine time after the last frame, the reconnect hook starting the reload
// (GameReLoading: the maps left, the account's re-entry, the player data
// reloaded, the maps entered again, "ClientEnterGame"), and a GM command
// answered by the server. Once in the game, engine time runs X times
// faster than frames of 1/32 s (default 8), so the run takes little wall
// time; it ends by itself and fails when a step does not come within its
// bound, or when the connection takes the road back to the login panel
// (a server gone for good), naming the state it reached.
//
// `tolvane net --http`: instead, one post of dirpb.ServerListReq through the
// HTTP message channel to a loopback HTTP server in this process, which
// answers a ServerListRep of two servers; prints the request and the
// decoded reply (server ids and states only); then fetches one page with
// each of the network library's HTTP clients (WebClient, HttpWebSocket)
// from loopback servers sending it chunked, gzipped for the second.

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/command_output.h"

namespace tolvane {

struct NetCommandOptions {
  int32_t port = 0;    // 0: the demo server in this process
  float scale = 8.0f;  // engine time scale
  bool http = false;   // the HTTP channel's server-list post instead
};

struct NetHttpServer {
  int32_t sid = 0;
  std::string status;  // the ServerStatus member name
  bool open = false;
};

struct NetHttpResult {
  std::string url;
  int32_t requestId = 0;    // the id the server read in front of the body
  int32_t requestBytes = 0;
  bool answered = false;    // the callback ran; else the error action did
  int32_t err = 0;
  std::vector<NetHttpServer> servers;
  // Then one page fetched with each of the network library's two clients
  // from a loopback server sending it chunked (gzipped for the second).
  struct Page {
    std::string client;  // "WebClient", "HttpWebSocket"
    std::string url;
    size_t bytes = 0;    // the body as the client hands it on
    std::string title;   // the page's <title>, empty when not found
    std::string error;   // the client's error, empty when it read the page
  };
  std::vector<Page> pages;
};

struct NetTimelineEntry {
  int64_t frame = 0;
  double time = 0;  // engine seconds
  std::string event;
  std::string detail;
};

struct NetRunResult {
  std::vector<NetTimelineEntry> timeline;
  int32_t pings = 0;
  int32_t connections = 0;
  bool reconnected = false;
  bool reloaded = false;  // the reload after the reconnect raised "ClientEnterGame"
  std::string gm;         // the GM command's answer
  std::string lastState;  // the last connection state raised ("" when none)
  // The state that ended the run before its last step: CONNECT_STOP or
  // SOCKET_CONNECT_ERROR, the road back to the login panel (a loss the
  // reload could not mend); empty when the run went on to its end.
  std::string endState;
};

// Throws std::invalid_argument for a port outside 0..65535 or a scale
// outside [1, 64], std::runtime_error (naming the last state raised) when
// a step does not come in time. A run that takes the road back to the
// login panel ends there, with endState set.
NetRunResult RunNet(const NetCommandOptions& options);
// Throws std::runtime_error when the post settles in neither way in time.
NetHttpResult RunNetHttp();

// Returns 1 (with the reason in `out`) when the run did not reconnect, the
// reload did not end with "ClientEnterGame" or the GM command got no
// "Succes", else 0; the reason names the state the connection reached. With `http` set: 1 when the post got no reply of two
// servers or a page was not read. --port is refused with --http.
int32_t RunNetCommand(const NetCommandOptions& options, CommandOutput& out);

}  // namespace tolvane
