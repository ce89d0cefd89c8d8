# Front door over CMake. `make run` and `make test` set up the machine first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: setup build run test bench format clean web web-serve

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

format:
	@find engine game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-test build-bench build-web
