// A chunked, gzip page (testdata/netlib/gzip_chunked.http, 187 KB of
// HTML in 4000-byte chunks) read from memory through each of the network
// library's HTTP clients, head parsing, de-chunking and inflation
// included, against a yardstick: zlib inflating the same compressed bytes
// into a ready buffer. Each iteration runs one of each in turn. Counters:
// client_us, inflate_us and x_inflate, the first over the second.
//
//   NetlibHttp_WebClient:     head, chunk stream, then InflateGzip
//   NetlibHttp_HttpWebSocket: ProcessData, then unGzip
//   (target for both: x_inflate <= 1.5)

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "netlib/http_web_socket.h"
#include "netlib/tests/support/canned_stream.h"
#include "netlib/web_client.h"
#include "tolvane_paths.h"

namespace {

using CommonNetWork::Testing::CannedStream;

std::string NetlibBenchFile(const std::string& name) {
  std::ifstream in(std::string(TOLVANE_TESTDATA) + "/netlib/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The compressed body of the canned response, de-chunked once up front.
std::vector<uint8_t> NetlibBenchPacked(const std::string& wire) {
  auto stream = std::make_shared<CannedStream>(wire);
  auto response = CommonNetWork::WebClient::ReadHead(*stream);
  response->SetInputStream(stream);
  return response->ReadContentToEnd();
}

size_t NetlibBenchInflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  size_t n = out.size() - z.avail_out;
  inflateEnd(&z);
  return n;
}

double NetlibBenchUs(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

template <class ReadPage>
void NetlibBenchRun(benchmark::State& state, ReadPage&& readPage) {
  const std::string wire = NetlibBenchFile("gzip_chunked.http");
  const std::string page = NetlibBenchFile("page.html");
  const std::vector<uint8_t> packed = NetlibBenchPacked(wire);
  std::vector<uint8_t> out(page.size() + 1024);
  double clientUs = 0;
  double inflateUs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const size_t got = readPage(wire);
    const auto t1 = std::chrono::steady_clock::now();
    const size_t raw = NetlibBenchInflate(packed, out);
    const auto t2 = std::chrono::steady_clock::now();
    if (got != page.size() || raw != page.size()) {
      state.SkipWithError("the page did not read whole");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    clientUs += NetlibBenchUs(t0, t1);
    inflateUs += NetlibBenchUs(t1, t2);
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && inflateUs > 0) {
    state.counters["client_us"] = clientUs / n;
    state.counters["inflate_us"] = inflateUs / n;
    state.counters["x_inflate"] = clientUs / inflateUs;
  }
}

void NetlibHttp_WebClient(benchmark::State& state) {
  NetlibBenchRun(state, [](const std::string& wire) {
    auto stream = std::make_shared<CannedStream>(wire, 16384);
    auto response = CommonNetWork::WebClient::ReadHead(*stream);
    response->SetInputStream(stream);
    return CommonNetWork::InflateGzip(response->ReadContentToEnd()).size();
  });
}
BENCHMARK(NetlibHttp_WebClient)->Unit(benchmark::kMicrosecond);

void NetlibHttp_HttpWebSocket(benchmark::State& state) {
  NetlibBenchRun(state, [](const std::string& wire) {
    CommonNetWork::HttpWebSocket fetcher;
    CannedStream reader(wire, 16384);
    auto body = std::make_shared<CommonLang::MemoryStream>(CommonNetWork::HttpWebSocket::kBufferSize);
    fetcher.ProcessData(reader, *body);
    return static_cast<size_t>(fetcher.unGzip(body)->Length());
  });
}
BENCHMARK(NetlibHttp_HttpWebSocket)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
