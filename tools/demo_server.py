#!/usr/bin/env python3
"""Demo question-bank and version server for the training client.

Serves the question-bank pages under /tiku/ GBK-encoded, reads query strings as GBK, keeps a login in a session
cookie, and answers the version query /sikao/down/pro/zarnik.asp. Binds 127.0.0.1 only. Every request line is
logged (to stderr and, with --log, to a file) as the raw bytes received, so tests can check what arrived.
"""

import argparse
import base64
import html
import http.server
import os
import secrets
import sys
import threading
import time
import urllib.parse

from source_version import installed_version

GBK = "gbk"
# The encoding the pages are sent in (--charset); the server reads query strings as GBK whatever it is.
CHARSET = GBK
SESSIONS = {}
BEACONS = False  # --beacons: every page reports its load event, for the start-up benchmark

SUBJECTS = ["刑法", "民法", "行政法", "刑事诉讼法", "民事诉讼法", "商法", "经济法", "国际法", "法理学", "宪法"]
QUESTIONS = {
    1: ("根据我国刑法规定，下列哪一项属于故意犯罪？", ["过失致人死亡", "盗窃他人财物", "交通肇事", "重大责任事故"], "B"),
    2: ("下列关于民事法律行为的说法，正确的是？", ["无民事行为能力人可独立实施", "意思表示真实是有效要件",
                                              "口头形式一律无效", "附条件的行为自始无效"], "B"),
    3: ("行政复议的申请期限一般为知道具体行政行为之日起多少日内？", ["15日", "30日", "60日", "90日"], "C"),
}


BEACON = ("<script>addEventListener('load',function(){new Image().src='/tiku/loaded.asp?p='+"
          "encodeURIComponent(location.pathname)})</script>")


# What a hostile page adds to the content pane's start page (--hostile): the ways a page may try to trap the
# user, for the end-to-end tests of the client's bounds.
HOSTILE = {
    # Signs in by itself a moment after it loaded (a login made just before the process is ended).
    "autologin": "<script>setTimeout(function(){fetch('soft_Login.asp',{method:'POST',"
                 "headers:{'Content-Type':'application/x-www-form-urlencoded'},body:'user=kaosheng&password=demo'})"
                 ".then(function(){document.title='signed-in'})},300)</script>",
    # Links to what is not a web page, one under the other, 40 px apart from 120 px down the pane.
    "links": "".join("<a id='%s' href='%s' style='position:absolute;left:20px;top:%dpx;font-size:20px'>%s</a>"
                     % (name, href, 120 + 40 * row, href) for row, (name, href) in enumerate((
                         ("web", "soft_question.asp?id=2"), ("crash", "chrome://inducebrowsercrashforrealz"),
                         ("kill", "chrome://kill"), ("passwd", "file:///etc/passwd"),
                         ("app", "zarnik-demo-app:open?id=2")))),
    # Boxes without end, the first a second after loading: alerts with a long text, or prints.
    "alerts": "<script>setTimeout(function(){var n=0;for(;;){alert('第'+(++n)+'个提示 '+'很长的提示'.repeat(400000))}},"
              "1000)</script>",
    # One box, a moment after the page first loaded in its pane.
    "alert": "<script>if(!sessionStorage.alerted){sessionStorage.alerted=1;"
             "setTimeout(function(){alert('请注意：这是一个提示框')},500)}</script>",
    "prints": "<script>setTimeout(function(){for(var i=0;i<200;i++){window.print()}},1000)</script>",
    # Forty windows opened by script, and a button 120 px down the pane that opens one which closes itself.
    "popups": "<script>for(var i=0;i<40;i++){window.open('soft_question.asp?id='+(i%3+1))}</script>"
              "<button id='popup' style='position:absolute;left:20px;top:120px;width:200px;height:40px' "
              "onclick=\"window.open('closing.asp')\">弹出窗口</button>",
    # A file of 8 MB behind a link 120 px down the pane (the server may break it off: --download-break-after).
    "download": "<a id='file' href='download.asp?size=8000000' style='position:absolute;left:20px;top:120px;"
                "width:200px;height:40px;display:block'>下载讲义</a>",
    # 169 cookies of 4 KB that last a year, set once: every request would carry ~680 KB of them.
    "cookies": "<script>if(document.cookie.indexOf('bomb168=')<0){var v='x'.repeat(4000);"
               "for(var i=0;i<169;i++){document.cookie='bomb'+i+'='+v+'; max-age=31536000; path=/'}}"
               "document.title='cookies-set'</script>",
}


# --- pages that take their time and pages that tell their zoom (--slow-question, --report-zoom) ------------
# A question page whose answer waits (a slow server: the client shows that it waits), and every page telling
# the server, once loaded and whenever its size changes, at what size the client shows it (devicePixelRatio
# carries the zoom).
SLOW_QUESTION = 0.0
REPORT_ZOOM = False
ZOOM_REPORT = ("<script>(function(){function r(){new Image().src='/tiku/zoom.asp?p='+"
               "encodeURIComponent(location.pathname)+'&r='+Math.round(devicePixelRatio*100)}"
               "addEventListener('load',r);addEventListener('resize',r)})()</script>")


# What a page or server sends that must stay in its place: a file's name, a box's text, the console, the
# history, a failed address.
HOSTILE.update({
    # A file whose offered name climbs out of the downloads folder, behind a link 120 px down the pane.
    "filename": "<a id='file' href='download.asp?size=10&filename=..%2F.config%2Fautostart%2Fzk-evil.desktop' "
                "style='position:absolute;left:20px;top:120px;width:200px;height:40px;display:block'>下载讲义</a>",
    # An alert whose text is markup: a table, a link and a local picture.
    "markup": "<script>if(!sessionStorage.alerted){sessionStorage.alerted=1;setTimeout(function(){alert("
              "'<table border=1><tr><td><b>粗体</b></td></tr></table><a href=\"file:///etc/passwd\">链接</a>"
              "<img src=\"file:///usr/share/pixmaps/debian-logo.png\">')},500)}</script>",
    # A result list of 300 lines in one alert.
    "longlist": "<script>if(!sessionStorage.alerted){sessionStorage.alerted=1;setTimeout(function(){var l=[];"
                "for(var i=1;i<=300;i++){l.push('第'+i+'题 答案：B')}alert(l.join('\\n'))},500)}</script>",
    # An alert 1.3 s after the last one closed, without end.
    "slowalerts": "<script>function next(n){alert('第'+n+'个提示');setTimeout(function(){next(n+1)},1300)}"
                  "setTimeout(function(){next(1)},500)</script>",
    # console.error in a loop without end, and a window.close() the engine warns about.
    "console": "<script>var big='控制台错误'.repeat(200);setInterval(function(){for(var i=0;i<2000;i++)"
               "{console.error(big+i)}},10);window.close()</script>",
    # Tidies its own address while it loads, by the history API and a fragment.
    "tidy": "<script>history.replaceState(null,'',location.pathname+location.search+'&tidy=1');"
            "history.pushState({},'','#top');location.hash='q1'</script>",
    # Once a session: goes, a moment after it loaded, to an address of about 1.9 MB on the port of
    # --fail-port (where a server breaks off every request); tells the server every second that it is still
    # shown.
    "longfail": "<script>setInterval(function(){new Image().src='loaded.asp?p=alive'},1000);"
                "if(!sessionStorage.failed){sessionStorage.failed=1;setTimeout(function(){"
                "location.href='http://127.0.0.1:%FAILPORT%/x.asp?q='+'a'.repeat(1900000)},300)}</script>",
})


# What the content pane's start page does once it has loaded (--busy): it keeps its page process busy, for the
# end-to-end tests of the question about a page that does not answer. Each reports to done.asp when it is
# through.
BUSY = {
    # Hands in by a synchronous request to a slow server (slow.asp waits 20 s).
    "request": "<script>addEventListener('load',function(){setTimeout(function(){var r=new XMLHttpRequest();"
               "r.open('GET','slow.asp?s=20',false);r.send();new Image().src='done.asp?busy=request'},300)})"
               "</script>",
    # Computes for 15 s.
    "compute": "<script>addEventListener('load',function(){setTimeout(function(){var end=Date.now()+15000;"
               "while(Date.now()<end){}new Image().src='done.asp?busy=compute'},300)})</script>",
    # Busy 8 s out of every 8.03 s, moving its fragment in between.
    "fragment": "<script>addEventListener('load',function(){var n=0;(function busy(){var end=Date.now()+8000;"
                "while(Date.now()<end){}location.hash='#'+(++n);setTimeout(busy,30)})()})</script>",
}

# What the header page does once it has loaded (--header-box): a box the user leaves open.
HEADER_BOX = "<script>addEventListener('load',function(){if(!sessionStorage.boxed){sessionStorage.boxed=1;" \
             "setTimeout(function(){alert('标题栏提示')},300)}})</script>"


def page(title, body, extra_head=""):
    if BEACONS:
        extra_head += BEACON
    if REPORT_ZOOM:
        extra_head += ZOOM_REPORT
    return ("<!DOCTYPE html><html><head><meta charset=\"" + CHARSET + "\"><title>%s</title>%s"
            "<style>body{font-family:'WenQuanYi Zen Hei',sans-serif;margin:8px;background:#f7fafd;color:#223}"
            "a{color:#1d4f91}</style></head><body>%s</body></html>" % (html.escape(title), extra_head, body))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in separate writes; without this, delayed acknowledgements stall responses.
    disable_nagle_algorithm = True
    server_version = "ZarnikDemo/1.0"

    # --- plumbing -------------------------------------------------------------------------------------------
    def log_request_line(self):
        line = self.raw_requestline.rstrip(b"\r\n").decode("latin-1")
        if self.server.log_cookies:
            line += " [Cookie: %s]" % self.headers.get("Cookie", "")
        if BEACONS:
            line = "%.6f %s" % (time.time(), line)
        sys.stderr.write(line + "\n")
        if self.server.log_path:
            with open(self.server.log_path, "a", encoding="latin-1") as f:
                f.write(line + "\n")

    def log_message(self, fmt, *args):
        pass

    def query(self):
        q = urllib.parse.urlsplit(self.path).query
        return {k: v[0] for k, v in urllib.parse.parse_qs(q, keep_blank_values=True, encoding=GBK,
                                                            errors="replace").items()}

    def session(self):
        cookie = self.headers.get("Cookie", "")
        for part in cookie.split(";"):
            name, _, value = part.strip().partition("=")
            if name == "ZARNIKSESSION" and value in SESSIONS:
                return SESSIONS[value]
        return None

    def send(self, status, body, content_type=None, headers=(), reason=None):
        content_type = content_type or "text/html; charset=" + CHARSET
        data = body.encode(CHARSET) if isinstance(body, str) else body
        # The status line goes out as Latin-1: GBK bytes pass through it unchanged.
        self.send_response(status, reason.encode(GBK).decode("latin-1") if reason else None)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.log_request_line()
        self.route()

    def do_POST(self):
        self.log_request_line()
        length = int(self.headers.get("Content-Length") or 0)
        self.form = urllib.parse.parse_qs(self.rfile.read(length).decode("latin-1"), encoding=GBK)
        self.route()

    def route(self):
        path = urllib.parse.urlsplit(self.path).path
        routes = {
            "/tiku/soft_up.asp": self.soft_up,
            "/tiku/soft_left.asp": self.soft_left,
            "/tiku/soft_MyUser.asp": self.soft_myuser,
            "/tiku/soft_list.asp": self.soft_list,
            "/tiku/soft_question.asp": self.soft_question,
            "/tiku/soft_Login.asp": self.soft_login,
            "/tiku/soft_scrj.asp": self.soft_scrj,
            "/tiku/soft_ok.asp": self.soft_ok,
            "/tiku/frameset.asp": self.frameset,
            "/tiku/soft_tools.asp": self.soft_tools,
            "/tiku/download.asp": self.download,
            "/tiku/auth.asp": self.auth,
            "/tiku/closing.asp": lambda: self.send(200, page("自动关闭", "<p>本窗口即将关闭。</p><script>"
                                                              "setTimeout(function(){window.close()},300)</script>")),
            # Asks for a file at once, held back by the server with ?held=1 (see download): the window may
            # close before its file is offered.
            "/tiku/offerfile.asp": lambda: self.send(200, page("下载讲义", "<p>正在下载讲义。</p><script>"
                                                                "var a=document.createElement('a');"
                                                                "a.href='download.asp'+location.search;"
                                                                "a.download='';document.body.appendChild(a);"
                                                                "a.click()</script>")),
            "/tiku/release.asp": self.release,
            "/tiku/loaded.asp": lambda: self.send(204, b"", "text/plain"),
            "/tiku/zoom.asp": lambda: self.send(204, b"", "text/plain"),
            "/tiku/slow.asp": self.slow,
            "/tiku/done.asp": lambda: self.send(204, b"", "text/plain"),
            "/sikao/down/pro/zarnik.asp": self.version,
            "/favicon.ico": lambda: self.send(404, "", "text/plain"),
        }
        handler = routes.get(path)
        if handler is None and path.startswith("/apt/") and self.server.repository:
            handler = self.repository_file
        if handler is None:
            self.send(404, page("未找到", "<p>页面不存在：%s</p>" % html.escape(path)))
            return
        handler()

    # --- the maker's APT repository (--repository) ------------------------------------------------------------
    def repository_file(self):
        """A file of the signed repository folder, under /apt/; nothing outside it."""
        root = os.path.realpath(self.server.repository)
        relative = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path[len("/apt/"):])
        target = os.path.realpath(os.path.join(root, relative))
        if not target.startswith(root + os.sep) or not os.path.isfile(target):
            self.send(404, "", "text/plain")
            return
        with open(target, "rb") as f:
            self.send(200, f.read(), "application/octet-stream")

    # --- pages ----------------------------------------------------------------------------------------------
    def pane_query(self):
        q = self.query()
        return urllib.parse.urlencode({"kaoshi": q.get("kaoshi", ""), "ksbh": q.get("ksbh", ""),
                                       "HZSID": q.get("HZSID", "")}, encoding=GBK)

    def soft_up(self):
        user = self.session()
        who = "考生：%s" % html.escape(user) if user else "未登录"
        qs = self.pane_query()
        body = ("<div style='display:flex;align-items:center;height:60px;gap:18px;font-size:15px'>"
                "<b style='font-size:22px;color:#1d4f91'>%s 在线题库</b>"
                "<a id='home' href='soft_MyUser.asp?%s'>首页</a>"
                "<a id='daily' href='soft_question.asp?id=1'>每日一练</a>"
                "<a id='exams' href='soft_list.asp?km=0'>历年真题</a>"
                "<a id='tools' href='soft_tools.asp'>学习工具</a>"
                "<a id='signin' href='soft_Login.asp'>考生登录</a>"
                "<span id='who' style='margin-left:auto'>%s</span></div>"
                "<div style='height:400px'></div>") % (html.escape(self.query().get("kaoshi", "")), qs, who)
        headers = []
        if self.server.visit_cookie:
            # Remembered across runs of the client: a persistent cookie, renewed at every visit.
            self.server.visits += 1
            headers.append(("Set-Cookie", "ZARNIKVISIT=%d; Path=/; Max-Age=2592000" % self.server.visits))
        if self.server.header == "spin":
            # Never answers again once it has loaded.
            body += "<script>addEventListener('load', function () { setTimeout(function () { for (;;) {} }, 300); });</script>"
        if self.server.header == "reload":
            # Refreshes itself once, a moment after it has loaded (the refresh count lives in the pane).
            # The refreshed page tells the server how high the pane showing it is.
            body += ("<script>addEventListener('load', function () { if (!sessionStorage.reloaded) {"
                     " sessionStorage.reloaded = 1; setTimeout(function () { location.reload(); }, 200); }"
                     " else { new Image().src = 'soft_up_reloaded.asp?h=' + innerHeight; } });</script>")
        if self.server.header_box:
            body += HEADER_BOX
        self.send(200, page("题库导航", body), headers=headers)

    def soft_left(self):
        items = "".join("<li><a id='km%d' href='soft_list.asp?km=%d'>%s</a></li>" % (i, i, s)
                        for i, s in enumerate(SUBJECTS))
        head = ""
        category = self.server.category
        if category == "script":
            # Moves on by itself while it is still loading, before the rest of the page has arrived.
            # Its last script tells the server that the page was parsed to its end.
            items = ("<script>location.replace('soft_list.asp?km=4')</script>" + items +
                     "<script>new Image().src = 'soft_left_parsed.asp';</script>")
        elif category == "refresh":
            head = "<meta http-equiv='refresh' content='0;url=soft_list.asp?km=5'>"
        elif category == "bytes":
            # Links whose addresses the engine writes in bytes a re-encoding would change: a GBK query that
            # is valid UTF-8 by accident, a UTF-8 path, GBK characters whose second byte is ASCII, escaped
            # separators, a path and a query together.
            items += ("<li><a id='gbk_utf8' href='soft_list.asp?km=目录'>目录</a></li>"
                      "<li><a id='utf8_path' href='目.asp'>目</a></li>"
                      "<li><a id='ascii_trail' href='soft_list.asp?km=丂亐'>丂亐</a></li>"
                      "<li><a id='escaped' href='soft_list.asp?q=a%26b%25c%23d'>%26</a></li>"
                      "<li><a id='both' href='目.asp?km=目录'>目录</a></li>")
        body = "<h4>科目分类</h4><ul style='padding-left:16px;line-height:1.9'>%s</ul>" \
               "<div style='height:900px'></div>" % items
        self.send(200, page("科目分类", body, head))

    def soft_myuser(self):
        q = self.query()
        user = self.session()
        body = ("<h2 id='title'>欢迎使用 %s 训练题库</h2><p>考试编号：<span id='ksbh'>%s</span>，合作编号：%s</p>"
                "<p id='login'>%s</p><p><a id='first' href='soft_question.asp?id=1'>开始做题</a></p>") % (
            html.escape(q.get("kaoshi", "")), html.escape(q.get("ksbh", "")), html.escape(q.get("HZSID", "")),
            "已登录：" + html.escape(user) if user else "尚未登录")
        body += HOSTILE.get(self.server.hostile, "").replace("%FAILPORT%", str(self.server.fail_port))
        body += BUSY.get(self.server.busy, "")
        self.send(200, page("我的题库", body))

    def soft_list(self):
        km_text = self.query().get("km", "0")
        km = int(km_text) % len(SUBJECTS) if km_text.isdigit() else 0
        items = "".join("<li><a id='q%d' href='soft_question.asp?id=%d'>第%d题 %s</a></li>" % (i, i, i, t[0][:12])
                        for i, t in QUESTIONS.items())
        self.send(200, page(SUBJECTS[km], "<h3 id='subject'>%s</h3><ol>%s</ol>" % (SUBJECTS[km], items)))

    def soft_question(self):
        if SLOW_QUESTION:
            time.sleep(SLOW_QUESTION)
        qid_text = self.query().get("id", "1")
        qid = int(qid_text) if qid_text.isdigit() else 1
        text, options, answer = QUESTIONS.get(qid, QUESTIONS[1])
        opts = "".join("<li>%s. %s</li>" % ("ABCD"[i], o) for i, o in enumerate(options))
        nxt = qid % len(QUESTIONS) + 1
        body = ("<h3 id='question'>第%d题</h3><p>%s</p><ol style='list-style:none'>%s</ol>"
                "<details><summary>查看答案</summary>答案：%s</details>"
                "<p><a id='next' href='soft_question.asp?id=%d'>下一题</a> "
                "<button id='close' onclick='window.close()'>关闭窗口</button></p>") % (qid, text, opts, answer, nxt)
        self.send(200, page("第%d题" % qid, body))

    def soft_login(self):
        if self.command == "POST":
            user = (self.form.get("user") or [""])[0]
            password = (self.form.get("password") or [""])[0]
            if user and password == "demo":
                token = secrets.token_hex(16)
                SESSIONS[token] = user
                # The page tells the client by navigating to an address that carries the login marker.
                marker = "soft_ok.asp?wel登录come&sj=1"
                if self.server.login_marker == "replace":
                    body = "<script>location.replace(%r)</script><p id='done'>登录成功，正在进入题库……</p>" % marker
                else:
                    body = ("<p id='done'>登录成功，正在进入题库……</p>"
                            "<script>setTimeout(function(){location.href=%r;},100);</script>") % marker
                lasting = "; Max-Age=2592000" if self.server.lasting_login else ""
                self.send(200, page("登录成功", body),
                          headers=[("Set-Cookie", "ZARNIKSESSION=%s; Path=/; HttpOnly%s" % (token, lasting))])
                return
            error = "<p id='error' style='color:#b00'>用户名或密码错误（演示密码：demo）</p>"
        else:
            error = ""
        body = ("<h3>考生登录</h3>%s<form id='login' method='post' action='soft_Login.asp'>"
                "<p>用户名 <input name='user' id='user' value='考生'></p>"
                "<p>密　码 <input name='password' id='password' type='password'></p>"
                "<p><button id='go' type='submit'>登录</button></p></form>") % error
        self.send(200, page("考生登录", body))

    def soft_ok(self):
        # Reached only where a page outside the login window signed in: the client reads this marker address
        # only in its login window.
        self.send(200, page("登录成功", "<p id='done'>登录成功。刷新题库后即可按考生身份做题。</p>"))

    def soft_scrj(self):
        exams = [("12", "民法"), ("15", "刑法"), ("21", "行政法")]
        items = "".join("<li><a id='exam%s' href='go.asp?ksbh=%s&kaoshi=%s&end'>%s（编号 %s）</a></li>" % (n, n, name, name, n)
                        for n, name in exams)
        self.send(200, page("组卷考试", "<h4>请选择考试</h4><ul>%s</ul>" % items))

    def soft_tools(self):
        body = ("<h3 id='tools'>学习工具</h3><ul>"
                "<li><a id='attach' href='download.asp'>下载讲义</a></li>"
                "<li><a id='blank' href='soft_question.asp?id=2' target='_blank'>在新窗口中看第2题</a></li>"
                "<li><button id='open' onclick=\"window.open('soft_question.asp?id=3')\">弹出第3题</button></li>"
                "<li><button id='print' onclick='window.print()'>打印本页</button></li>"
                "<li><a id='auth' href='auth.asp'>会员专区</a></li>"
                "<li><button id='alert' onclick=\"alert('请先登录')\">提示</button>"
                "<button id='confirm' onclick=\"document.title=confirm('确定交卷吗？')?'交卷':'继续'\">确认</button>"
                "<button id='prompt' onclick=\"document.title=prompt('请输入姓名','考生')\">输入</button></li>"
                "</ul>")
        self.send(200, page("学习工具", body))

    def download(self):
        if self.query().get("held"):
            # Answered only once release.asp was asked for (a minute at most).
            self.server.released.wait(60)
        size = min(int(self.query().get("size", "0") or 0), 1 << 30)
        data = ("司法考试讲义\r\n" * 4).encode(GBK) + b"x" * size
        cut = self.server.download_break_after if self.server.download_break_after >= 0 else \
            self.server.download_hold_after
        if cut < 0 or cut >= len(data):
            self.send(200, data, "application/octet-stream",
                      headers=[("Content-Disposition", 'attachment; filename="%s"'
                                % self.query().get("filename", "jiangyi.txt"))])
            return
        # The whole length announced, part of the body sent, then the connection closed or held silent.
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Content-Disposition", 'attachment; filename="jiangyi.txt"')
        self.end_headers()
        try:
            self.wfile.write(data[:cut])
            self.wfile.flush()
            if self.server.download_hold_after >= 0:
                time.sleep(3600)
        except OSError:
            pass
        self.close_connection = True

    def release(self):
        self.server.released.set()
        self.send(204, b"", "text/plain")

    def auth(self):
        expected = "Basic " + base64.b64encode(b"demo:demo").decode("ascii")
        if self.headers.get("Authorization") != expected:
            self.send(401, page("需要登录", "<p id='denied'>需要会员账号才能进入。</p>"),
                      headers=[("WWW-Authenticate", 'Basic realm="zarnik members"')])
            return
        self.send(200, page("会员专区", "<h3 id='members'>会员专区</h3><p>欢迎回来。</p>"))

    def frameset(self):
        qs = self.pane_query()
        body = ("<!DOCTYPE html><html><head><meta charset='gbk'><title>题库</title></head>"
                "<frameset rows='81,*'><frame src='soft_up.asp?%s'>"
                "<frameset cols='136,*'><frame src='soft_left.asp?%s'><frame src='soft_MyUser.asp?%s'>"
                "</frameset></frameset></html>") % (qs, qs, qs)
        self.send(200, body)

    def slow(self):
        seconds = self.query().get("s", "0")
        time.sleep(min(float(seconds), 60) if seconds.isdigit() else 0)
        self.send(200, "ok", "text/plain")

    def version(self):
        if self.server.version_endless:
            # An answer that never ends: no length, bytes until the client gives up.
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n")
            try:
                for _ in range(100000):
                    self.wfile.write(b"9" * 65536)
            except OSError:
                pass
            self.close_connection = True
            return
        self.server.version_answers += 1
        if self.server.version_answers > self.server.version_silent_after >= 0:
            # Silent from now on, the connection kept open: no answer, no close.
            time.sleep(3600)
            self.close_connection = True
            return
        time.sleep(self.server.version_delay)
        answer = self.server.version
        if self.server.version_file and os.path.exists(self.server.version_file):
            with open(self.server.version_file, "rb") as f:
                answer = f.read()
        self.send(self.server.version_status, answer, "text/html", reason=self.server.version_reason)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8580, help="port on 127.0.0.1 (0: any free port)")
    parser.add_argument("--version", default=installed_version(),
                        help="the version text the version page answers (default: the installed version the "
                             "build prepares folders with, so a demo folder is current)")
    parser.add_argument("--version-file", help="a file whose bytes, when it exists, the version page answers")
    parser.add_argument("--version-status", type=int, default=200, help="the status of the version page")
    parser.add_argument("--version-delay", type=float, default=0,
                        help="seconds the version page waits before answering (a large value: never)")
    parser.add_argument("--version-endless", action="store_true", help="the version page never ends its answer")
    parser.add_argument("--version-reason", help="the reason phrase of the version page's status line (sent in GBK)")
    parser.add_argument("--version-silent-after", type=int, default=-1,
                        help="the version page answers this many requests, then none: it keeps the connection "
                             "open and stays silent")
    parser.add_argument("--category", choices=["normal", "script", "refresh", "bytes"], default="normal",
                        help="the category page: plain, moving on by inline script while loading, by a meta "
                             "refresh, or with links whose address bytes must survive routing")
    parser.add_argument("--header", choices=["normal", "reload", "spin"], default="normal",
                        help="the header page: plain, refreshing itself once after it has loaded, or running a "
                             "script without end after it has loaded")
    parser.add_argument("--login-marker", choices=["timer", "replace"], default="timer",
                        help="how the page after a login sends its marker: by a timer, or at once by "
                             "location.replace while loading")
    parser.add_argument("--visit-cookie", action="store_true",
                        help="the header page sets a persistent cookie counting the visits")
    parser.add_argument("--log-cookies", action="store_true", help="log lines end with the Cookie header")
    parser.add_argument("--lasting-login", action="store_true",
                        help="the login's session cookie lasts thirty days instead of the session")
    parser.add_argument("--hostile", choices=sorted(HOSTILE), help="the content pane's start page misbehaves so")
    parser.add_argument("--charset", choices=["gbk", "utf-8"], default="gbk",
                        help="the encoding the pages are sent in: their links' queries are written in it")
    parser.add_argument("--busy", choices=sorted(BUSY),
                        help="the content pane's start page keeps its page process busy so once it has loaded")
    parser.add_argument("--header-box", action="store_true",
                        help="the header page opens a box once, a moment after it first loaded")
    parser.add_argument("--download-break-after", type=int, default=-1,
                        help="download.asp announces its whole length, sends this many bytes and closes")
    parser.add_argument("--download-hold-after", type=int, default=-1,
                        help="download.asp sends this many bytes and then nothing, keeping the connection")
    parser.add_argument("--repository", help="a signed APT repository folder (tools/make_repository.sh) served under /apt/")
    parser.add_argument("--fail-port", type=int, default=9,
                        help="the port the hostile page longfail sends its long address to")
    parser.add_argument("--log", help="append every request line to this file")
    parser.add_argument("--port-file", help="write the port here once listening")
    parser.add_argument("--beacons", action="store_true",
                        help="pages report their load event to /tiku/loaded.asp; log lines get a time stamp")
    parser.add_argument("--slow-question", type=float, default=0,
                        help="soft_question.asp answers only after this many seconds")
    parser.add_argument("--report-zoom", action="store_true",
                        help="pages report the size they are shown at to /tiku/zoom.asp (r: percent)")
    args = parser.parse_args()
    global BEACONS, SLOW_QUESTION, REPORT_ZOOM, CHARSET
    BEACONS = args.beacons
    SLOW_QUESTION = args.slow_question
    REPORT_ZOOM = args.report_zoom
    CHARSET = args.charset

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.version = args.version.encode(GBK)
    server.version_file = args.version_file
    server.version_status = args.version_status
    server.log_path = args.log
    server.repository = args.repository
    server.log_cookies = args.log_cookies
    server.visit_cookie = args.visit_cookie
    server.visits = 0
    server.lasting_login = args.lasting_login
    server.hostile = args.hostile
    server.fail_port = args.fail_port
    server.busy = args.busy
    server.header_box = args.header_box
    server.download_break_after = args.download_break_after
    server.download_hold_after = args.download_hold_after
    server.released = threading.Event()
    server.version_delay = args.version_delay
    server.version_endless = args.version_endless
    server.version_reason = args.version_reason
    server.version_silent_after = args.version_silent_after
    server.version_answers = 0
    server.category = args.category
    server.header = args.header
    server.login_marker = args.login_marker
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".tmp", "w") as f:
            f.write(str(port))
        os.replace(args.port_file + ".tmp", args.port_file)
    sys.stderr.write("demo server on http://127.0.0.1:%d/\n" % port)
    sys.stderr.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
