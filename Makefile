# Front door over CMake. `make run` and `make test` set up the machine first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: setup build run test bench fuzz format clean web web-serve

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRL_BUILD_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/rumble-lane $(ARGS)

test: setup
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DRL_SANITIZE=ON -DRL_BUILD_TESTS=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@if command -v emcmake >/dev/null; then RL_HOST_TREE=build-test JOBS=$(JOBS) bash scripts/web/build.sh; fi
	@cd build-test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DRL_BUILD_BENCH=ON -DRL_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b; done

# The browser build (build-web/) and a server for it; WEB_HOST=0.0.0.0 serves the network.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web: build
	@bash scripts/web/build.sh

web-serve:
	@python3 scripts/web/serve.py build-web --host $(WEB_HOST) --port $(WEB_PORT)

# libFuzzer bench, not CI: Debian's clang, each target FUZZ_SECONDS long, corpora in tests/fuzz/corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= records script bundle scrambled
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
fuzz: setup
	@command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
		|| { apt-get update -qq && apt-get install -y -qq --no-install-recommends clang libclang-rt-dev; }
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRL_BUILD_TESTS=OFF \
		-DRL_BUILD_BENCH=OFF -DRL_BUILD_FUZZ=ON -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do mkdir -p tests/fuzz/corpus/$$t build-fuzz/found/$$t; echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; \
		SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
		build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=2048 \
		-artifact_prefix=build-fuzz/found/$$t/ -print_final_stats=1 tests/fuzz/corpus/$$t 2>&1 \
		| grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|==.*ERROR|SUMMARY|artifact_prefix|Test unit written)" \
		|| true; echo "crashes kept in build-fuzz/found/$$t: $$(ls build-fuzz/found/$$t | wc -l)"; done

format:
	@find engine game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-test build-bench build-web build-fuzz
